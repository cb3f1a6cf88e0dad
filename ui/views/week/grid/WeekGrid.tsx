import { useCallback, useMemo, useRef, useState } from 'react';
import type { Activity } from '../../../engine/activities/activity';
import { addDays, formatDate } from '../../../engine/dates/dates';
import { isStoredDate } from '../../../engine/dates/storedDates';
import type { Session, SessionType } from '../../../engine/types';
import { useLatest } from '../../../platform/hooks/useLatest';
import { weekdayShortNames } from '../../shared/dayTexts';
import { DayColumn } from './DayColumn';
import type { CardDragControl } from './SessionCard';
import { dropOutcome, type SessionDrag } from './sessionDrag';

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

/** What the grid shows of a card's drag: that one is under way, and the day it would drop on. */
interface GridDrag {
  active: boolean;
  overDay: number | null;
}

const noDrag: GridDrag = { active: false, overDay: null };

/**
 * The seven day columns with their planned sessions, what was done, and each day's add menu. Callbacks
 * handed to the columns and cards keep their identity, reading the latest props through a ref, so a
 * drag redraws only the dragged card and the columns whose drop mark changes. Columns are kept by
 * weekday, so another week reuses them.
 */
export function WeekGrid(props: WeekGridProps) {
  const { monday, today, sessions, activities, matches, selectedId, addMenuDay } = props;
  const [drag, setDrag] = useState<GridDrag>(noDrag);
  const latest = useLatest(props);
  const columns = useRef<(HTMLDivElement | null)[]>([]);
  const [columnRefs] = useState(() => weekdayShortNames.map((_, day) => (element: HTMLDivElement | null) => void (columns.current[day] = element)));

  const sessionById = useMemo(() => new Map(sessions.map((session) => [session.id, session])), [sessions]);
  const days = useMemo(
    () =>
      weekdayShortNames.map((_, day) => {
        const date = addDays(monday, day);
        return {
          date,
          sessions: sessions.filter((session) => session.date === date),
          done: date <= today ? activities.filter((activity) => activity.startLocal.slice(0, 10) === date) : [],
        };
      }),
    [monday, today, sessions, activities],
  );
  const plannedOf = useCallback((activityId: string) => sessionById.get(matches.get(activityId) ?? '') ?? null, [sessionById, matches]);

  const control = useMemo(
    (): CardDragControl => ({
      measureColumns: () =>
        columns.current.map((column) => {
          const rect = column?.getBoundingClientRect();
          return rect ? { left: rect.left, right: rect.right } : { left: NaN, right: NaN };
        }),
      onDragChange: (next: SessionDrag | null) => setDrag(next ? { active: true, overDay: next.overDay } : noDrag),
      onDrop: (current: SessionDrag) => {
        const outcome = dropOutcome(current);
        if (outcome.kind !== 'move') return;
        const session = latest.current.sessions.find((candidate) => candidate.id === outcome.id);
        const date = addDays(latest.current.monday, outcome.day);
        if (session && date !== session.date) latest.current.onMove(session, date);
      },
    }),
    [latest],
  );
  const onSelect = useCallback((id: string) => latest.current.onSelect(id), [latest]);
  const onToggleAddMenu = useCallback((day: number) => latest.current.onToggleAddMenu(day), [latest]);
  const onAdd = useCallback((day: number, type: SessionType, km: number) => latest.current.onAdd(day, type, km), [latest]);

  return (
    <section className={`card week-grid${drag.active ? ' dragging' : ''}`} aria-label="Week grid">
      <div className="week-days">
        {days.map(({ date, sessions: daySessions, done }, day) => (
          <DayColumn
            key={day}
            day={day}
            label={weekdayShortNames[day]}
            dateText={dayDateText(date)}
            isToday={date === today}
            dropTarget={drag.active && drag.overDay === day && isStoredDate(date)}
            storable={isStoredDate(date)}
            sessions={daySessions}
            done={done}
            plannedOf={plannedOf}
            selectedId={selectedId}
            addMenuOpen={addMenuDay === day}
            columnRef={columnRefs[day]}
            control={control}
            onSelect={onSelect}
            onToggleAddMenu={onToggleAddMenu}
            onAdd={onAdd}
          />
        ))}
      </div>
      <p className="small muted week-hint">
        Click a session to see its workout, then Edit to change it. Drag it to another day, or use Move to in its panel. Changes apply to this
        week only. Keys: ← → weeks · T this week · Esc closes.
      </p>
    </section>
  );
}
