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

// The engine reads and writes dates by the hundred thousand (ten years of activities, five years of plan
// weeks), so a well-formed date is turned into its day number and back with integer arithmetic on the
// proleptic Gregorian calendar, as Date does, but without parsing text or building objects. Anything else
// (another shape, a day its month lacks, a year beyond four digits) takes Date's own path, as before.

/** The ASCII digits from `start` to `end` as a number, or -1 where any other character stands. */
function digitsAt(text: string, start: number, end: number): number {
  let value = 0;
  for (let at = start; at < end; at++) {
    const digit = text.charCodeAt(at) - 48;
    if (digit < 0 || digit > 9) return -1;
    value = value * 10 + digit;
  }
  return value;
}

/** Days since 1970-01-01 of the date in the first ten characters, or null when they are no real date. */
export function dayNumber(date: string): number | null {
  if (date.length < 10 || date[4] !== '-' || date[7] !== '-') return null;
  const year = digitsAt(date, 0, 4);
  const month = digitsAt(date, 5, 7);
  const day = digitsAt(date, 8, 10);
  if (year < 0 || month < 1 || month > 12 || day < 1) return null;
  const leap = (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
  const monthDays = month === 2 ? (leap ? 29 : 28) : month === 4 || month === 6 || month === 9 || month === 11 ? 30 : 31;
  if (day > monthDays) return null;
  // Years counted from March, so that the leap day ends the year.
  const y = month <= 2 ? year - 1 : year;
  const era = Math.floor(y / 400);
  const yearOfEra = y - era * 400;
  const dayOfYear = Math.floor((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5) + day - 1;
  const dayOfEra = yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) + dayOfYear;
  return era * 146_097 + dayOfEra - 719_468;
}

const twoDigits = (value: number) => (value < 10 ? `0${value}` : `${value}`);

/** The date of a day number, or null for a year that does not take four digits. */
function dateOfDay(dayNumber: number): string | null {
  const z = dayNumber + 719_468;
  const era = Math.floor(z / 146_097);
  const dayOfEra = z - era * 146_097;
  const yearOfEra = Math.floor((dayOfEra - Math.floor(dayOfEra / 1460) + Math.floor(dayOfEra / 36_524) - Math.floor(dayOfEra / 146_096)) / 365);
  const dayOfYear = dayOfEra - (365 * yearOfEra + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100));
  const shifted = Math.floor((5 * dayOfYear + 2) / 153);
  const day = dayOfYear - Math.floor((153 * shifted + 2) / 5) + 1;
  const month = shifted < 10 ? shifted + 3 : shifted - 9;
  const year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  if (year < 0 || year > 9999) return null;
  return `${String(year).padStart(4, '0')}-${twoDigits(month)}-${twoDigits(day)}`;
}

function utcMidnight(date: string): number {
  const day = dayNumber(date);
  return day !== null ? day * dayMs : Date.parse(`${date.slice(0, 10)}T00:00:00Z`);
}

function isoDate(ms: number): string {
  const date = Number.isFinite(ms) ? dateOfDay(Math.floor(ms / dayMs)) : null;
  return date ?? new Date(ms).toISOString().slice(0, 10);
}

export function addDays(date: string, n: number): string {
  const start = Number.isInteger(n) ? dayNumber(date) : null;
  const fast = start !== null ? dateOfDay(start + n) : null;
  if (fast !== null) return fast;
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

/** 0 = Monday ... 6 = Sunday, of a UTC midnight (NaN for none); 1970-01-01 was a Thursday. */
function weekdayOfMs(ms: number): number {
  return (((ms / dayMs + 3) % 7) + 7) % 7;
}

/** 0 = Monday ... 6 = Sunday. */
export function weekdayIndex(date: string): number {
  return weekdayOfMs(utcMidnight(date));
}

// Week arithmetic stays in milliseconds, read from the text once: a drag step or a season reads the weeks
// of five years, and each parse and each written date costs.
const weekMs = 7 * dayMs;

function mondayMs(date: string): number {
  const ms = utcMidnight(date);
  return ms - weekdayOfMs(ms) * dayMs;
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
