/**
 * The scales of the predicted-marathon chart: a time axis in whole five-minute steps with some room
 * above and below, and month ticks spaced so that a long history does not crowd them.
 *
 * @example
 *   timeScale([11_100, 11_160]) // { low: 10_500, high: 11_400, step: 300 }: 2:55 to 3:10
 */
import { addDays, daysBetween, formatDateShort } from '../../engine/dates/dates';

export interface TimeScale {
  low: number;
  high: number;
  step: number;
}

const grain = 300;
const margin = 180;
const minSpan = 900;

export function timeScale(seconds: readonly number[]): TimeScale {
  let low = Math.floor((Math.min(...seconds) - margin) / grain) * grain;
  let high = Math.ceil((Math.max(...seconds) + margin) / grain) * grain;
  if (high - low < minSpan) {
    const middle = (low + high) / 2;
    low = Math.floor((middle - minSpan / 2) / grain) * grain;
    high = low + minSpan;
  }
  return { low, high, step: high - low > 1800 ? 600 : 300 };
}

/** "h:mm", minutes rounded. */
export function formatHoursMinutes(seconds: number): string {
  const minutes = Math.round(seconds / 60);
  return `${Math.floor(minutes / 60)}:${String(minutes % 60).padStart(2, '0')}`;
}

export function timeTicks(scale: TimeScale): number[] {
  const ticks: number[] = [];
  for (let t = scale.low; t <= scale.high; t += scale.step) ticks.push(t);
  return ticks;
}

export interface DateSpan {
  first: string;
  end: string;
}

const minDays = 14;

/** From the first point to the later of the last point and the goal date, at least two weeks. */
export function dateSpan(first: string, last: string, goalDate: string | null): DateSpan {
  const later = goalDate && goalDate > last ? goalDate : last;
  return { first, end: daysBetween(first, later) < minDays ? addDays(first, minDays) : later };
}

export interface MonthTick {
  date: string;
  label: string;
}

const shortMonths = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sept', 'Oct', 'Nov', 'Dec'];
/** The widest spacing of labels; the labels still run to the end of the axis. */
const maxMonthsApart = 60;

function firstOfMonthAfter(date: string, months: number): string {
  const year = Number(date.slice(0, 4));
  const month = Number(date.slice(5, 7)) - 1 + months;
  const y = year + Math.floor(month / 12);
  return `${y}-${String((month % 12) + 1).padStart(2, '0')}-01`;
}

/**
 * The first of each month from the month after the first point to the end of the axis, every n months, n
 * growing with the span (at most 60). A span that holds no first of a month gets its first day, by date, so
 * the axis always says when it is.
 */
export function monthTicks(span: DateSpan): MonthTick[] {
  const every = Math.min(maxMonthsApart, Math.max(1, Math.round(daysBetween(span.first, span.end) / 150)));
  const ticks: MonthTick[] = [];
  for (let months = 1; ; months += every) {
    const date = firstOfMonthAfter(span.first, months);
    if (date > span.end) break;
    ticks.push({ date, label: `${shortMonths[Number(date.slice(5, 7)) - 1]} ${date.slice(2, 4)}` });
  }
  return ticks.length > 0 ? ticks : [{ date: span.first, label: formatDateShort(span.first) }];
}
