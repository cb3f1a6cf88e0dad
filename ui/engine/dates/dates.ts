/**
 * Calendar dates as text ("2026-11-04"), computed at UTC midnight of the day so that no time zone or
 * daylight-saving rule of the machine can shift a date. Weeks start on Monday and are named by it.
 * A date-time ("2026-11-04T07:30:00") may be passed wherever a function cuts its argument to ten characters.
 *
 * @example
 *   addDays('2026-12-31', 1) === '2027-01-01'
 *   mondayOf('2026-11-08') === '2026-11-02'
 *   formatDate('2026-11-04T07:30:00') === '4 Nov 2026'
 */
import { roundHalfUp } from '../numbers/rounding';

const dayMs = 86_400_000;

function utcMidnight(date: string): number {
  return Date.parse(`${date.slice(0, 10)}T00:00:00Z`);
}

function isoDate(ms: number): string {
  return new Date(ms).toISOString().slice(0, 10);
}

export function addDays(date: string, n: number): string {
  const day = new Date(utcMidnight(date));
  day.setUTCDate(day.getUTCDate() + n);
  return isoDate(day.getTime());
}

export function addWeeks(date: string, n: number): string {
  return addDays(date, 7 * n);
}

/** Whole days from a to b; negative when b is earlier. */
export function daysBetween(a: string, b: string): number {
  return roundHalfUp((utcMidnight(b) - utcMidnight(a)) / dayMs);
}

/**
 * Whether a date or date-time falls on a day from `from` to `to` (both dates, both included). Compared as
 * text, so a long history is read without cutting a string per activity.
 */
export function isOnDayBetween(dateTime: string, from: string, to: string): boolean {
  return dateTime >= from && (dateTime < to || dateTime.startsWith(to));
}

/** Every day from `from` to `to`, both included. */
export function daysThrough(from: string, to: string): string[] {
  const days: string[] = [];
  for (let ms = utcMidnight(from), last = utcMidnight(to); ms <= last; ms += dayMs) days.push(isoDate(ms));
  return days;
}

/** 0 = Monday ... 6 = Sunday. */
export function weekdayIndex(date: string): number {
  return (new Date(utcMidnight(date)).getUTCDay() + 6) % 7;
}

// Week arithmetic stays in milliseconds, read from the text once: a drag step or a season reads the weeks
// of five years, and each parse and each written date costs.
const weekMs = 7 * dayMs;

function mondayMs(date: string): number {
  const ms = utcMidnight(date);
  return ms - ((new Date(ms).getUTCDay() + 6) % 7) * dayMs;
}

export function mondayOf(date: string): string {
  return isoDate(mondayMs(date));
}

/** The Mondays from the week of `from` while they are not later than `to`. */
export function mondaysBetween(from: string, to: string): string[] {
  const mondays: string[] = [];
  for (let ms = mondayMs(from), monday = isoDate(ms); monday <= to; ms += weekMs, monday = isoDate(ms)) mondays.push(monday);
  return mondays;
}

/** The index of b's week in a block that starts in a's week. */
export function weeksBetween(a: string, b: string): number {
  return roundHalfUp((mondayMs(b) - mondayMs(a)) / weekMs);
}

// Pinned rather than asked of Intl: British short month names differ between ICU versions ("Sep" or
// "Sept"), and the page must read the same in every web view.
const monthNames = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sept', 'Oct', 'Nov', 'Dec'];

function dateParts(date: string): { day: number; month: string; year: string } {
  const [year, month, day] = date.slice(0, 10).split('-');
  return { day: Number(day), month: monthNames[Number(month) - 1], year };
}

/** "4 Nov 2026". */
export function formatDate(date: string): string {
  const { day, month, year } = dateParts(date);
  return `${day} ${month} ${year}`;
}

/** "4 Nov 26". */
export function formatDateShort(date: string): string {
  const { day, month, year } = dateParts(date);
  return `${day} ${month} ${year.slice(-2)}`;
}
