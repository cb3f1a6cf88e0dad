/**
 * Per-day longest run and load over a window of days, for the week checks: what was done before today,
 * what the plan (with the week's edits) holds from today on.
 *
 * @example
 *   loadByDay(plan, acwrWindow(monday).from, acwrWindow(monday).to, today, context, actualDaily, editsByMonday)
 */
import { addDays, mondayOf } from '../dates/dates';
import type { PlanningContext } from '../model/loadModel';
import type { Plan, Session, WeekEdits } from '../types';
import type { WeekSessionsOf } from '../week/weekSessionMemo';
import { weekSessions } from '../week/weekSessions';

export interface DayWindow {
  from: string;
  to: string;
}

/** The days the run-spike check compares a week's longest run with: the 30 days before it and the week. */
export function runSpikeWindow(monday: string): DayWindow {
  return { from: addDays(monday, -30), to: addDays(monday, 6) };
}

/** The four weeks before a week and the week itself, for the acute-to-chronic load ratio. */
export function acwrWindow(monday: string): DayWindow {
  return { from: addDays(monday, -28), to: addDays(monday, 6) };
}

interface DayMapInput {
  from: string;
  to: string;
  today: string;
  actual: ReadonlyMap<string, number>;
  /** Asked only for weeks that end on or after today. */
  sessionsOf: WeekSessionsOf;
}

function dayMap(input: DayMapInput, planned: (sessions: readonly Session[]) => number): Map<string, number> {
  const { from, to, today, actual, sessionsOf } = input;
  const days = new Map<string, number>();
  for (let monday = mondayOf(from); monday <= to; monday = addDays(monday, 7)) {
    // Weeks that ended before today are all done: only actual values count there.
    const sessions = addDays(monday, 6) >= today ? sessionsOf(monday) : [];
    for (let i = 0; i < 7; i++) {
      const day = addDays(monday, i);
      if (day < from || day > to) continue;
      const value = day < today ? actual.get(day) : planned(sessions.filter((session) => session.date === day));
      days.set(day, value ?? 0);
    }
  }
  return days;
}

const plannedWeeks =
  (plan: Plan, context: PlanningContext, editsByMonday: ReadonlyMap<string, WeekEdits>): WeekSessionsOf =>
  (monday) =>
    weekSessions(plan, monday, context, editsByMonday.get(monday));

const longestRun = (sessions: readonly Session[]) =>
  sessions.filter((session) => session.sport === 'run').reduce((most, session) => Math.max(most, session.km), 0);

const totalLoad = (sessions: readonly Session[]) => sessions.reduce((sum, session) => sum + session.load, 0);

/** `longestRunByDay` on weeks whose sessions are already at hand (a week session memo). */
export function longestRunByDayOf(sessionsOf: WeekSessionsOf, from: string, to: string, today: string, actualLongestRun: ReadonlyMap<string, number>): Map<string, number> {
  return dayMap({ from, to, today, actual: actualLongestRun, sessionsOf }, longestRun);
}

/** `loadByDay` on weeks whose sessions are already at hand (a week session memo). */
export function loadByDayOf(sessionsOf: WeekSessionsOf, from: string, to: string, today: string, actualDaily: ReadonlyMap<string, number>): Map<string, number> {
  return dayMap({ from, to, today, actual: actualDaily, sessionsOf }, totalLoad);
}

export function longestRunByDay(
  plan: Plan,
  from: string,
  to: string,
  today: string,
  context: PlanningContext,
  actualLongestRun: ReadonlyMap<string, number>,
  editsByMonday: ReadonlyMap<string, WeekEdits> = new Map(),
): Map<string, number> {
  return longestRunByDayOf(plannedWeeks(plan, context, editsByMonday), from, to, today, actualLongestRun);
}

export function loadByDay(
  plan: Plan,
  from: string,
  to: string,
  today: string,
  context: PlanningContext,
  actualDaily: ReadonlyMap<string, number>,
  editsByMonday: ReadonlyMap<string, WeekEdits> = new Map(),
): Map<string, number> {
  return loadByDayOf(plannedWeeks(plan, context, editsByMonday), from, to, today, actualDaily);
}
