/**
 * The date periods the analysis charts aggregate over and label by: a day, its week (from Monday), its
 * month or its quarter, each named by its first day.
 *
 * @example
 *   periodStart('2024-05-17', 'quarter') === '2024-04-01'
 *   averageByPeriod(['2024-01-30', '2024-01-31', '2024-02-01'], [[2, 4, 9]], 'month')
 *     → { dates: ['2024-01-01', '2024-02-01'], series: [[3, 9]] }
 */
import { addDays, mondayOf } from '../engine/dates/dates';

export type ChartPeriod = 'day' | 'week' | 'month' | 'quarter';

export const monthShortNames = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'] as const;

/** Above this many days from first to last date a chart names years instead of dates. */
export const yearBandMinDays = 540;

const monthStart = (year: string, month: number) => `${year}-${String(month).padStart(2, '0')}-01`;

export function periodStart(date: string, period: ChartPeriod): string {
  const day = date.slice(0, 10);
  if (period === 'day') return day;
  if (period === 'week') return mondayOf(day);
  const year = day.slice(0, 4);
  const month = Number(day.slice(5, 7));
  return period === 'month' ? monthStart(year, month) : monthStart(year, month - ((month - 1) % 3));
}

export function periodLabel(date: string, period: ChartPeriod, formatDay: (date: string) => string): string {
  const year = date.slice(0, 4);
  const month = Number(date.slice(5, 7));
  if (period === 'day') return formatDay(date);
  if (period === 'week') return `Week of ${formatDay(date)}`;
  if (period === 'month') return `${monthShortNames[month - 1]} ${year}`;
  return `Q${Math.floor((month - 1) / 3) + 1} ${year}`;
}

export type ChartValue = number | null;

function meanOfFinite(values: readonly ChartValue[]): ChartValue {
  let sum = 0;
  let count = 0;
  for (const value of values) {
    if (value === null || !Number.isFinite(value)) continue;
    sum += value;
    count += 1;
  }
  return count === 0 ? null : sum / count;
}

/** Consecutive dates of one period become one point, dated by the period's start, holding their means. */
export function averageByPeriod(
  dates: readonly string[],
  series: readonly (readonly ChartValue[])[],
  period: ChartPeriod,
): { dates: string[]; series: ChartValue[][] } {
  if (period === 'day') return { dates: [...dates], series: series.map((values) => [...values]) };
  const groups: { start: string; from: number; to: number }[] = [];
  dates.forEach((date, i) => {
    const start = periodStart(date, period);
    const last = groups[groups.length - 1];
    if (last && last.start === start) last.to = i + 1;
    else groups.push({ start, from: i, to: i + 1 });
  });
  return {
    dates: groups.map((group) => group.start),
    series: series.map((values) => groups.map((group) => meanOfFinite(values.slice(group.from, group.to)))),
  };
}

/** Weekly values laid on every Monday from the week of `from` to `to`, averaged per period; a missing week counts 0. */
export function weeklyValuesByPeriod(
  weeks: readonly { weekStart: string; value: number }[],
  period: ChartPeriod,
  from: string,
  to: string,
): { x: string; value: number }[] {
  const byWeek = new Map(weeks.map((week) => [week.weekStart, week.value]));
  const points: { x: string; sum: number; count: number }[] = [];
  for (let monday = mondayOf(from); monday <= to; monday = addDays(monday, 7)) {
    const x = period === 'day' || period === 'week' ? monday : periodStart(monday, period);
    const value = byWeek.get(monday) ?? 0;
    const last = points[points.length - 1];
    if (last && last.x === x) {
      last.sum += value;
      last.count += 1;
    } else points.push({ x, sum: value, count: 1 });
  }
  return points.map(({ x, sum, count }) => ({ x, value: sum / count }));
}

export interface YearSpan {
  year: string;
  from: number;
  to: number;
}

/** Index spans of consecutive dates in the same calendar year. */
export function yearSpans(dates: readonly string[]): YearSpan[] {
  const spans: YearSpan[] = [];
  dates.forEach((date, i) => {
    const year = date.slice(0, 4);
    const last = spans[spans.length - 1];
    if (last && last.year === year) last.to = i;
    else spans.push({ year, from: i, to: i });
  });
  return spans;
}

/** The indices sorted and cut into runs of consecutive numbers. */
export function indexRuns(indices: readonly number[]): number[][] {
  const sorted = [...new Set(indices)].sort((a, b) => a - b);
  const runs: number[][] = [];
  for (const index of sorted) {
    const last = runs[runs.length - 1];
    if (last && last[last.length - 1] === index - 1) last.push(index);
    else runs.push([index]);
  }
  return runs;
}
