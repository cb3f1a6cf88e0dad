/**
 * The plan checks' view of weeks: their context, runs of consecutive weeks and how such a run is
 * written, and the run lane's weeks with actual km in place of planned km where the past is known.
 *
 * @example
 *   groupConsecutiveWeeks(['2026-03-02', '2026-03-09', '2026-03-23'])
 *     → [['2026-03-02', '2026-03-09'], ['2026-03-23', '2026-03-23']]
 *   formatWeekSpan(['2026-03-02', '2026-03-09']) === '2 Mar 2026 – 15 Mar 2026'
 */
import { addDays, addWeeks, formatDate, mondayOf } from '../dates/dates';
import { laneWeeks } from '../plan/plan';
import type { LaneWeek, Plan } from '../types';

export interface PlanCheckContext {
  today: string;
  /** Actual run km of past weeks, by Monday. */
  actualRunKm?: ReadonlyMap<string, number>;
  /** The longest run of a week, by Monday: actual before this week, planned from this week on. */
  longestRunKm?: (monday: string) => number;
  /** The distance that counts as a key long run; 32 when absent. */
  keyLongKm?: number;
  /** The volume-jump threshold; 0.15 when absent. */
  jumpThreshold?: number;
}

export type WeekSpan = [first: string, last: string];

/** Sorted Mondays as runs of consecutive weeks. */
export function groupConsecutiveWeeks(mondays: string[]): WeekSpan[] {
  const spans: WeekSpan[] = [];
  for (const monday of mondays) {
    const current = spans.at(-1);
    if (current && addWeeks(current[1], 1) === monday) current[1] = monday;
    else spans.push([monday, monday]);
  }
  return spans;
}

/** The first Monday and the Sunday of the last week: "2 Mar 2026 – 15 Mar 2026". */
export function formatWeekSpan([first, last]: WeekSpan): string {
  return `${formatDate(first)} – ${formatDate(addDays(last, 6))}`;
}

/** The run lane's weeks, where each past week with a known actual takes the actual km. */
export function runWeeksWithActuals(plan: Plan, context: PlanCheckContext, from: string, to: string): LaneWeek[] {
  const thisMonday = mondayOf(context.today);
  return laneWeeks(plan, 'run', from, to).map((week) => {
    const actual = context.actualRunKm && week.weekStart < thisMonday ? context.actualRunKm.get(week.weekStart) : undefined;
    return actual === undefined ? week : { ...week, km: actual };
  });
}
