import type { ReactNode } from 'react';

export interface TopBarProps {
  heading: string;
  /** The muted line under the heading, if any. */
  note?: string;
  /** The Undo and sync buttons; none in the setup. */
  actions?: ReactNode;
}

export function TopBar({ heading, note, actions }: TopBarProps) {
  return (
    <header className="topbar">
      <div>
        <h1>{heading}</h1>
        {note && <div className="muted small">{note}</div>}
      </div>
      {actions && <div className="row">{actions}</div>}
    </header>
  );
}
