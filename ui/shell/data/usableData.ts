/**
 * What the first load keeps of the stored records: a record the core could not read (null in its list,
 * or counted by the plan's answer) and a record whose date the page cannot place in its calendar (written
 * by an older version, before the store bounded its dates) are left out and counted by kind, so one bad
 * row can never stop the page. Records that are sound come back as they were, the same objects, so an
 * untouched store keeps the identity of every record.
 *
 * @example
 *   usablePlan({ ...plan, races: [{ ...race, date: '9999-12-31' }] }) // → { value: plan without it, leftOut: { race: 1 } }
 */
import type { StoredPlan } from '../../engine/commands/commands';
import { isStoredDate, isStoredMonday } from '../../engine/dates/storedDates';
import { boundedHealthDay } from '../../engine/recovery/healthBounds';
import type { DailyHealth, FitnessTest, Goal, Plan, Session, SessionEdit, WeekEdits } from '../../engine/types';

/** The kinds of stored record a load can leave out, in the order the notice names them. */
export const recordKinds = ['activity', 'race', 'goal', 'block', 'commute', 'weekEdit', 'test', 'healthDay', 'ignoredFinding'] as const;
export type RecordKind = (typeof recordKinds)[number];

/** How many records (or parts of one) of each kind were left out; a kind with none may be missing. */
export type LeftOut = Partial<Record<RecordKind, number>>;

export interface Usable<T> {
  value: T;
  leftOut: LeftOut;
}

/** The counts of both, kind by kind; kinds with none are left out. */
export function addLeftOut(a: LeftOut, b: LeftOut): LeftOut {
  const sum: LeftOut = {};
  for (const kind of recordKinds) {
    const count = (a[kind] ?? 0) + (b[kind] ?? 0);
    if (count > 0) sum[kind] = count;
  }
  return sum;
}

export const leftOutCount = (leftOut: LeftOut): number => recordKinds.reduce((sum, kind) => sum + (leftOut[kind] ?? 0), 0);

const counted = (kind: RecordKind, count: number): LeftOut => (count > 0 ? { [kind]: count } : {});

function kept<T>(items: readonly (T | null)[], usable: (item: T) => boolean, kind: RecordKind): Usable<T[]> {
  const value = items.filter((item): item is T => item !== null && usable(item));
  return { value: value.length === items.length ? (items as T[]) : value, leftOut: counted(kind, items.length - value.length) };
}

const goalUsable = (goal: Goal) => goal.kind !== 'longTerm' || isStoredDate(goal.byDate);

/** The plan without what it cannot use, counted with the rows the core could not read. */
export function usablePlan({ plan, unreadable }: StoredPlan): Usable<Plan> {
  const races = kept(plan.races, (race) => isStoredDate(race.date), 'race');
  const goals = kept(plan.goals, goalUsable, 'goal');
  const blocks = kept(plan.blocks, (block) => isStoredMonday(block.startWeek), 'block');
  const weeks = Object.keys(plan.commute.exceptions);
  const exceptions = weeks.filter(isStoredMonday);
  const leftOut = [
    races.leftOut,
    goals.leftOut,
    blocks.leftOut,
    counted('commute', weeks.length - exceptions.length),
    { race: unreadable.races, goal: unreadable.goals, block: unreadable.blocks, commute: unreadable.commute },
  ].reduce(addLeftOut, {});
  if (races.value === plan.races && goals.value === plan.goals && blocks.value === plan.blocks && exceptions.length === weeks.length) {
    return { value: plan, leftOut };
  }
  const commute =
    exceptions.length === weeks.length
      ? plan.commute
      : { ...plan.commute, exceptions: Object.fromEntries(exceptions.map((week) => [week, plan.commute.exceptions[week]])) };
  return { value: { ...plan, races: races.value, goals: goals.value, blocks: blocks.value, commute }, leftOut };
}

const sessionUsable = (session: Session) =>
  isStoredDate(session.date) && (session.plannedDate === undefined || isStoredDate(session.plannedDate));
const editUsable = (edit: SessionEdit) => edit.date == null || isStoredDate(edit.date);

/**
 * A week the core could not read, or whose Monday is no stored date, goes whole; within a week, an added
 * session or an edit that moves a session to such a date.
 */
export function usableWeekEdits(weeks: readonly (WeekEdits | null)[]): Usable<WeekEdits[]> {
  let count = 0;
  const value = weeks.flatMap((week) => {
    if (week === null || !isStoredMonday(week.weekStart)) {
      count += 1;
      return [];
    }
    const added = week.added.filter(sessionUsable);
    const edits = Object.entries(week.sessions);
    const sessions = edits.filter(([, edit]) => editUsable(edit));
    count += week.added.length - added.length + edits.length - sessions.length;
    if (added.length === week.added.length && sessions.length === edits.length) return [week];
    return [{ ...week, added, sessions: Object.fromEntries(sessions) }];
  });
  return { value: count === 0 ? (weeks as WeekEdits[]) : value, leftOut: counted('weekEdit', count) };
}

export const usableTests = (tests: readonly (FitnessTest | null)[]): Usable<FitnessTest[]> =>
  kept(tests, (test) => isStoredDate(test.date), 'test');

/** The days the page can place, each value beyond its bound read as missing. */
export function usableHealth(days: readonly (DailyHealth | null)[]): Usable<DailyHealth[]> {
  const placed = kept(days, (day) => isStoredDate(day.date), 'healthDay');
  const bounded = placed.value.map(boundedHealthDay);
  return bounded.every((day, index) => day === placed.value[index]) ? placed : { ...placed, value: bounded };
}

export const usableIgnored = (findings: readonly (string | null)[]): Usable<string[]> => kept(findings, () => true, 'ignoredFinding');
