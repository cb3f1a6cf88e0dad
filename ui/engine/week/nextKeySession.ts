/**
 * The next key run the athlete has ahead: the first quality session or long run of at least 16 km, from
 * today on, in this week or the next, as the week edits leave them.
 *
 * @example
 *   nextKeySession(plan, context, editsByWeek, '2026-02-11') → { date: '2026-02-12', title: 'Threshold 3 × 10′' }
 */
import { addWeeks, mondayOf } from '../dates/dates';
import type { PlanningContext } from '../model/loadModel';
import type { Plan, Session, WeekEdits } from '../types';
import { qualitySessionTypes } from '../workouts/workout';
import type { WeekSessionsOf } from './weekSessionMemo';
import { weekSessions } from './weekSessions';

export interface NextKeySession {
  date: string;
  title: string;
}

/** A long run counts as a key session from this distance on. */
export const keyLongRunKm = 16;

function isKeyRun(session: Session, today: string): boolean {
  if (session.sport !== 'run' || session.date < today) return false;
  return qualitySessionTypes.includes(session.type) || (session.type === 'long' && session.km >= keyLongRunKm);
}

export function nextKeySession(
  plan: Plan,
  context: PlanningContext,
  editsByWeek: ReadonlyMap<string, WeekEdits>,
  today: string,
): NextKeySession | null {
  return nextKeySessionOf((monday) => weekSessions(plan, monday, context, editsByWeek.get(monday)), today);
}

/** `nextKeySession` on weeks whose sessions (after their edits) are at hand, shared with the other readers of the same weeks. */
export function nextKeySessionOf(sessionsOf: WeekSessionsOf, today: string): NextKeySession | null {
  const monday = mondayOf(today);
  for (const week of [monday, addWeeks(monday, 1)]) {
    const key = sessionsOf(week).find((session) => isKeyRun(session, today));
    if (key) return { date: key.date, title: key.title };
  }
  return null;
}
