import { memo, useRef, useState } from 'react';
import { sessionColor } from '../../../engine/intensityClasses/classTables';
import type { Session } from '../../../engine/types';
import { sessionTypeLabels } from '../../../engine/workouts/workout';
import { usePointerDrag } from '../../../platform/hooks/usePointerDrag';
import { isChanged, sessionMeta } from '../texts/weekTexts';
import { weekDetailId } from './weekFocus';
import { type ColumnExtent, type SessionDrag, sessionDragAt, sessionDragThreshold } from './sessionDrag';

/** What a card's drag tells the grid; the grid hands the same object to every card. */
export interface CardDragControl {
  /** The day columns' extents, measured when a press starts. */
  measureColumns: () => ColumnExtent[];
  /** The drag started or its day under the pointer changed; null when the drag is over. */
  onDragChange: (drag: SessionDrag | null) => void;
  onDrop: (drag: SessionDrag) => void;
}

interface SessionCardProps {
  session: Session;
  selected: boolean;
  control: CardDragControl;
  onSelect: (id: string) => void;
}

/**
 * One planned session in its day column: pressed and released (or clicked, or Enter or Space) it selects, dragged
 * past 6 px it moves. The drag lives in the card, so a pointer move redraws the card alone; the grid
 * hears only of the changes it shows (the drag starting, the day under the pointer, the drop).
 */
export const SessionCard = memo(function SessionCard({ session, selected, control, onSelect }: SessionCardProps) {
  const [drag, setDrag] = useState<SessionDrag | null>(null);
  const columns = useRef<ColumnExtent[]>([]);
  const shown = useRef<SessionDrag | null>(null);

  const end = () => {
    if (shown.current) control.onDragChange(null);
    shown.current = null;
    setDrag(null);
  };
  const pointer = usePointerDrag<string>(sessionDragThreshold, {
    onMove(id, point) {
      const next = sessionDragAt(id, point, columns.current);
      if (point.first || next.overDay !== shown.current?.overDay) control.onDragChange(next);
      shown.current = next;
      setDrag(next);
    },
    onDrop(id, point) {
      end();
      control.onDrop(sessionDragAt(id, point, columns.current));
    },
    onClick: onSelect,
    onCancel: end,
  });

  const dragging = drag !== null;
  const classes = ['session-card', `sport-${session.sport}`];
  if (session.type === 'commute') classes.push('commute');
  if (selected) classes.push('selected');
  if (dragging) classes.push('is-dragging');
  return (
    <div
      role="button"
      tabIndex={0}
      aria-expanded={selected}
      aria-controls={weekDetailId}
      data-session-id={session.id}
      className={classes.join(' ')}
      style={{ borderLeftColor: sessionColor(session), transform: dragging ? `translate(${drag.dx}px, ${drag.dy}px)` : undefined }}
      title="Click to see the session · drag to another day"
      onKeyDown={(event) => {
        if (event.key !== 'Enter' && event.key !== ' ') return;
        event.preventDefault();
        onSelect(session.id);
      }}
      {...pointer.rootHandlers}
      onPointerDown={(event) => {
        if (pointer.press(event, session.id)) columns.current = control.measureColumns();
      }}
      onClick={(event) => pointer.click(event, session.id)}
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
