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
  plan: Plan;
  from: string;
  to: string;
  today: string;
  context: PlanningContext;
  actual: ReadonlyMap<string, number>;
  editsByMonday: ReadonlyMap<string, WeekEdits>;
}

function dayMap(input: DayMapInput, planned: (sessions: Session[]) => number): Map<string, number> {
  const { plan, from, to, today, context, actual, editsByMonday } = input;
  const days = new Map<string, number>();
  for (let monday = mondayOf(from); monday <= to; monday = addDays(monday, 7)) {
    // Weeks that ended before today are all done: only actual values count there.
    const sessions = addDays(monday, 6) >= today ? weekSessions(plan, monday, context, editsByMonday.get(monday)) : [];
    for (let i = 0; i < 7; i++) {
      const day = addDays(monday, i);
      if (day < from || day > to) continue;
      const value = day < today ? actual.get(day) : planned(sessions.filter((session) => session.date === day));
      days.set(day, value ?? 0);
    }
  }
  return days;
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
  const longest = (sessions: Session[]) =>
    sessions.filter((session) => session.sport === 'run').reduce((most, session) => Math.max(most, session.km), 0);
  return dayMap({ plan, from, to, today, context, actual: actualLongestRun, editsByMonday }, longest);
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
  const total = (sessions: Session[]) => sessions.reduce((sum, session) => sum + session.load, 0);
  return dayMap({ plan, from, to, today, context, actual: actualDaily, editsByMonday }, total);
}
