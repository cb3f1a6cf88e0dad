import { type ReactNode, type RefObject, useEffect, useRef } from 'react';

export interface TopBarProps {
  heading: string;
  /** The muted line under the heading, if any. */
  note?: string;
  /** The Undo and sync buttons; none in the setup. */
  actions?: ReactNode;
  /** The heading, for the owner's controls that hand the keyboard to the view. */
  headingRef: RefObject<HTMLHeadingElement | null>;
}

/** Whether the keyboard has lost its place: nothing, or a control the last press took away, has the focus. */
const focusDropped = () => {
  const active = document.activeElement;
  return active === null || active === document.body || !active.isConnected;
};

export function TopBar({ heading, note, actions, headingRef: title }: TopBarProps) {
  // A press inside a view that opens another one (a link to the Week view, "Report this", the setup's last
  // step) takes its own control away with the old view: the keyboard goes on from the new view's heading,
  // not from the top of the page. A focus the person has put elsewhere stays.
  const shown = useRef(heading);
  useEffect(() => {
    if (shown.current === heading) return;
    shown.current = heading;
    if (focusDropped()) title.current?.focus({ preventScroll: true });
  }, [heading, title]);
  return (
    <header className="topbar">
      <div>
        <h1 ref={title} tabIndex={-1}>
          {heading}
        </h1>
        {note && <div className="muted small">{note}</div>}
      </div>
      {actions && <div className="row">{actions}</div>}
    </header>
  );
}
