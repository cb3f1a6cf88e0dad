import { type PointerEvent as ReactPointerEvent, useRef, useState } from 'react';
import type { Activity } from '../../../engine/activities/activity';
import { addDays, formatDate } from '../../../engine/dates/dates';
import type { Session, SessionType } from '../../../engine/types';
import { doneLabel, doneTooltip, weekdayShortNames } from '../weekTexts';
import { addSessionPresets } from './addPresets';
import { SessionCard } from './SessionCard';
import { dragMove, dragRelease, dragStart, type SessionDrag } from './sessionDrag';

export interface WeekGridProps {
  monday: string;
  today: string;
  sessions: readonly Session[];
  activities: readonly Activity[];
  /** Activity id → the id of the session it was matched to. */
  matches: ReadonlyMap<string, string>;
  selectedId: string | null;
  addMenuDay: number | null;
  onSelect: (id: string) => void;
  onMove: (session: Session, date: string) => void;
  onToggleAddMenu: (day: number) => void;
  onAdd: (day: number, type: SessionType, km: number) => void;
}

const dayDateText = (date: string) => formatDate(date).replace(/ \d{4}$/, '');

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

/** The seven day columns with their planned sessions, what was done, and each day's add menu. */
export function WeekGrid(props: WeekGridProps) {
  const { monday, today, sessions, activities, matches, selectedId, addMenuDay, onSelect, onMove } = props;
  const [drag, setDrag] = useState<SessionDrag | null>(null);
  const columns = useRef<(HTMLDivElement | null)[]>([]);
  const sessionById = new Map(sessions.map((session) => [session.id, session]));

  const extents = () =>
    columns.current.map((column) => {
      const rect = column?.getBoundingClientRect();
      return rect ? { left: rect.left, right: rect.right } : { left: NaN, right: NaN };
    });

  const release = (current: SessionDrag) => {
    setDrag(null);
    const outcome = dragRelease(current);
    if (outcome.kind === 'select') onSelect(outcome.id);
    if (outcome.kind !== 'move') return;
    const session = sessionById.get(outcome.id);
    const date = addDays(monday, outcome.day);
    if (session && date !== session.date) onMove(session, date);
  };

  const pointerHandlers = (session: Session) => ({
    onPointerDown: (event: ReactPointerEvent<HTMLDivElement>) => {
      if (event.button !== 0) return;
      capture(event);
      setDrag(dragStart(session.id, event.clientX, event.clientY));
    },
    onPointerMove: (event: ReactPointerEvent<HTMLDivElement>) => {
      if (drag?.id === session.id) setDrag(dragMove(drag, event.clientX, event.clientY, extents()));
    },
    onPointerUp: (event: ReactPointerEvent<HTMLDivElement>) => {
      if (drag?.id !== session.id) return;
      release(dragMove(drag, event.clientX, event.clientY, extents()));
    },
    onPointerCancel: () => setDrag(null),
  });

  const dragging = drag?.active === true;
  return (
    <section className={`card week-grid${dragging ? ' dragging' : ''}`} aria-label="Week grid">
      <div className="week-days">
        {weekdayShortNames.map((name, day) => {
          const date = addDays(monday, day);
          const daySessions = sessions.filter((session) => session.date === date);
          const done = date <= today ? activities.filter((activity) => activity.startLocal.slice(0, 10) === date) : [];
          const classes = ['week-day'];
          if (date === today) classes.push('is-today');
          if (dragging && drag.overDay === day) classes.push('drop-target');
          return (
            <div key={date} ref={(element) => void (columns.current[day] = element)} className={classes.join(' ')} aria-label={`${name} ${dayDateText(date)}`}>
              <div className="week-day-head">
                <strong>{name}</strong> <span className="muted">{dayDateText(date)}</span>
              </div>
              {daySessions.length === 0 && <div className="rest muted small">Rest</div>}
              {daySessions.map((session) => (
                <SessionCard
                  key={session.id}
                  session={session}
                  selected={selectedId === session.id}
                  drag={drag?.id === session.id ? drag : null}
                  onSelect={() => onSelect(session.id)}
                  {...pointerHandlers(session)}
                />
              ))}
              {done.map((activity) => {
                const planned = sessionById.get(matches.get(activity.id) ?? '') ?? null;
                return (
                  <button
                    key={activity.id}
                    type="button"
                    className={`done-activity${selectedId === activity.id ? ' selected' : ''}`}
                    title={doneTooltip(planned)}
                    onClick={() => onSelect(activity.id)}
                  >
                    {doneLabel(activity, planned)}
                  </button>
                );
              })}
              <AddMenu day={day} open={addMenuDay === day} onToggle={props.onToggleAddMenu} onAdd={props.onAdd} />
            </div>
          );
        })}
      </div>
      <p className="small muted week-hint">
        Click a session to see its workout, then Edit to change it. Drag it to another day, or use Move to in its panel. Changes apply to this
        week only. Keys: ← → weeks · T this week · Esc closes.
      </p>
    </section>
  );
}

interface AddMenuProps {
  day: number;
  open: boolean;
  onToggle: (day: number) => void;
  onAdd: (day: number, type: SessionType, km: number) => void;
}

function AddMenu({ day, open, onToggle, onAdd }: AddMenuProps) {
  return (
    <div className="add-menu">
      <button type="button" className="link" aria-expanded={open} onClick={() => onToggle(day)}>
        + Add
      </button>
      {open && (
        <div className="add-presets" role="menu">
          {addSessionPresets.map((preset) => (
            <button key={preset.type} type="button" role="menuitem" onClick={() => onAdd(day, preset.type, preset.km)}>
              {preset.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
