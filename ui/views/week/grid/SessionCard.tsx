import type { PointerEvent as ReactPointerEvent } from 'react';
import { sessionColor } from '../../../engine/intensityClasses/classTables';
import type { Session } from '../../../engine/types';
import { sessionTypeLabels } from '../../../engine/workouts/workout';
import { isChanged, sessionMeta } from '../weekTexts';
import type { SessionDrag } from './sessionDrag';

interface SessionCardProps {
  session: Session;
  selected: boolean;
  drag: SessionDrag | null;
  onPointerDown: (event: ReactPointerEvent<HTMLDivElement>) => void;
  onPointerMove: (event: ReactPointerEvent<HTMLDivElement>) => void;
  onPointerUp: (event: ReactPointerEvent<HTMLDivElement>) => void;
  onPointerCancel: () => void;
  onSelect: () => void;
}

/** One planned session in its day column: pressed and released it selects, dragged it moves. */
export function SessionCard({ session, selected, drag, onSelect, ...pointer }: SessionCardProps) {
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
        onSelect();
      }}
      {...pointer}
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
}
