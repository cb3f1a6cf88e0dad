import type { MouseEvent } from 'react';
import { BrandMark } from '../../methods/BrandMark';
import { type ViewId, views } from './views';

export interface SidebarProps {
  view: ViewId;
  onSelect: (view: ViewId) => void;
}

// A click by the mouse leaves no focus ring behind; a button worked from the keyboard keeps its focus.
function blurAfterMouse(event: MouseEvent<HTMLButtonElement>) {
  if (event.detail > 0) event.currentTarget.blur();
}

export function Sidebar({ view, onSelect }: SidebarProps) {
  return (
    <nav className="sidebar" aria-label="Views">
      <div className="brand">
        <BrandMark size={32} />
        <span className="wordmark">Paceloom</span>
      </div>
      {views.map((entry) => (
        <button
          key={entry.id}
          type="button"
          className={entry.id === view ? 'nav active' : 'nav'}
          aria-current={entry.id === view ? 'page' : undefined}
          onClick={(event) => {
            blurAfterMouse(event);
            onSelect(entry.id);
          }}
        >
          {entry.label}
        </button>
      ))}
      <div className="sidebar-foot">
        <span className="status-dot ok" /> Offline · data stays on this machine
      </div>
    </nav>
  );
}
