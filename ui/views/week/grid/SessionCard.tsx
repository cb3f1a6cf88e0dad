import { memo, type PointerEvent as ReactPointerEvent, useRef, useState } from 'react';
import { sessionColor } from '../../../engine/intensityClasses/classTables';
import type { Session } from '../../../engine/types';
import { sessionTypeLabels } from '../../../engine/workouts/workout';
import { isChanged, sessionMeta } from '../weekTexts';
import { type ColumnExtent, dragMove, dragStart, type SessionDrag } from './sessionDrag';

/** What a card's drag tells the grid; the grid hands the same object to every card. */
export interface CardDragControl {
  /** The day columns' extents, measured when a press starts. */
  measureColumns: () => ColumnExtent[];
  /** The drag became active or its day under the pointer changed; null when the drag is over. */
  onDragChange: (drag: SessionDrag | null) => void;
  onRelease: (drag: SessionDrag) => void;
}

interface SessionCardProps {
  session: Session;
  selected: boolean;
  control: CardDragControl;
  onSelect: (id: string) => void;
}

function capture(event: ReactPointerEvent<HTMLDivElement>): void {
  const target = event.currentTarget;
  if (typeof target.setPointerCapture === 'function') {
    try {
      target.setPointerCapture(event.pointerId);
    } catch {
      // A pointer that is already gone cannot be captured; the drag still follows the card's own events.
    }
  }
}

/**
 * One planned session in its day column: pressed and released it selects, dragged it moves. The drag
 * lives in the card, so a pointer move redraws the card alone; the grid hears only of the changes it
 * shows (the drag starting, the day under the pointer, the release).
 */
export const SessionCard = memo(function SessionCard({ session, selected, control, onSelect }: SessionCardProps) {
  const [drag, setDrag] = useState<SessionDrag | null>(null);
  const columns = useRef<ColumnExtent[]>([]);

  const follow = (next: SessionDrag) => {
    if (drag && (next.active !== drag.active || next.overDay !== drag.overDay)) control.onDragChange(next);
    setDrag(next);
  };
  const end = () => {
    setDrag(null);
    if (drag?.active) control.onDragChange(null);
  };

  const dragging = drag?.active === true;
  const classes = ['session-card', `sport-${session.sport}`];
  if (session.type === 'commute') classes.push('commute');
  if (selected) classes.push('selected');
  if (dragging) classes.push('is-dragging');
  return (
    <div
      role="button"
      tabIndex={0}
      className={classes.join(' ')}
      style={{ borderLeftColor: sessionColor(session), transform: dragging ? `translate(${drag.dx}px, ${drag.dy}px)` : undefined }}
      title="Click to see the session · drag to another day"
      onKeyDown={(event) => {
        if (event.key !== 'Enter') return;
        event.preventDefault();
        onSelect(session.id);
      }}
      onPointerDown={(event) => {
        if (event.button !== 0) return;
        capture(event);
        columns.current = control.measureColumns();
        setDrag(dragStart(session.id, event.clientX, event.clientY));
      }}
      onPointerMove={(event) => {
        if (drag) follow(dragMove(drag, event.clientX, event.clientY, columns.current));
      }}
      onPointerUp={(event) => {
        if (!drag) return;
        end();
        control.onRelease(dragMove(drag, event.clientX, event.clientY, columns.current));
      }}
      onPointerCancel={end}
    >
      <div className="session-type">
        {sessionTypeLabels[session.type]}
        {isChanged(session) && (
          <span className="changed-dot" title="Changed by you">
            {' '}
            ●
          </span>
        )}
      </div>
      {session.type !== 'commute' && <div className="session-title">{session.title}</div>}
      <div className="session-meta small muted num">{sessionMeta(session)}</div>
    </div>
  );
});
