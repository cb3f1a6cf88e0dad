/**
 * What the first load keeps of the stored records: a record whose date the page cannot place in its
 * calendar (written by an older version, before the store bounded its dates) is left out and counted,
 * so one bad row can never stop the page. Records that are sound come back as they were, the same
 * objects, so an untouched store keeps the identity of every record.
 *
 * @example
 *   usablePlan({ ...plan, races: [{ ...race, date: '9999-12-31' }] }) // → { value: plan without it, leftOut: 1 }
 */
import { isStoredDate, isStoredMonday } from '../../engine/dates/storedDates';
import type { DailyHealth, FitnessTest, Goal, Plan, Session, SessionEdit, WeekEdits } from '../../engine/types';

export interface Usable<T> {
  value: T;
  /** How many records (or parts of one) were left out. */
  leftOut: number;
}

function kept<T>(items: readonly T[], usable: (item: T) => boolean): Usable<T[]> {
  const value = items.filter(usable);
  return { value: value.length === items.length ? (items as T[]) : value, leftOut: items.length - value.length };
}

const goalUsable = (goal: Goal) => goal.kind !== 'longTerm' || isStoredDate(goal.byDate);

export function usablePlan(plan: Plan): Usable<Plan> {
  const races = kept(plan.races, (race) => isStoredDate(race.date));
  const goals = kept(plan.goals, goalUsable);
  const blocks = kept(plan.blocks, (block) => isStoredMonday(block.startWeek));
  const weeks = Object.keys(plan.commute.exceptions);
  const exceptions = weeks.filter(isStoredMonday);
  const leftOut = races.leftOut + goals.leftOut + blocks.leftOut + weeks.length - exceptions.length;
  if (leftOut === 0) return { value: plan, leftOut };
  const commute =
    exceptions.length === weeks.length
      ? plan.commute
      : { ...plan.commute, exceptions: Object.fromEntries(exceptions.map((week) => [week, plan.commute.exceptions[week]])) };
  return { value: { ...plan, races: races.value, goals: goals.value, blocks: blocks.value, commute }, leftOut };
}

const sessionUsable = (session: Session) =>
  isStoredDate(session.date) && (session.plannedDate === undefined || isStoredDate(session.plannedDate));
const editUsable = (edit: SessionEdit) => edit.date == null || isStoredDate(edit.date);

/** A week whose Monday is no stored date goes whole; within a week, an added session or an edit that moves a session to such a date. */
export function usableWeekEdits(weeks: readonly WeekEdits[]): Usable<WeekEdits[]> {
  let leftOut = 0;
  const value = weeks.flatMap((week) => {
    if (!isStoredMonday(week.weekStart)) {
      leftOut += 1;
      return [];
    }
    const added = kept(week.added, sessionUsable);
    const edits = Object.entries(week.sessions);
    const sessions = edits.filter(([, edit]) => editUsable(edit));
    leftOut += added.leftOut + edits.length - sessions.length;
    if (added.leftOut === 0 && sessions.length === edits.length) return [week];
    return [{ ...week, added: added.value, sessions: Object.fromEntries(sessions) }];
  });
  return { value: leftOut === 0 ? (weeks as WeekEdits[]) : value, leftOut };
}

export const usableTests = (tests: readonly FitnessTest[]): Usable<FitnessTest[]> => kept(tests, (test) => isStoredDate(test.date));

export const usableHealth = (days: readonly DailyHealth[]): Usable<DailyHealth[]> => kept(days, (day) => isStoredDate(day.date));
