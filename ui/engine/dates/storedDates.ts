/**
 * The range of dates the store keeps (the native core refuses any other date at every way in) and the
 * page's test of a stored date. A row from an older store that holds a date outside it is one the page
 * cannot place in its calendar: four-digit years and whole-day steps years to either side of every date.
 *
 * @example
 *   isStoredDate('2026-02-05') === true
 *   isStoredDate('0000-01-01') === false
 *   isStoredStart('2026-02-05T07:30:00') === true
 */

export const firstStoredDate = '1900-01-01';
export const lastStoredDate = '2099-12-31';

/** The number the ASCII digits from `start` to `end` write, or -1 where any other character stands. */
function digitsAt(text: string, start: number, end: number): number {
  let value = 0;
  for (let at = start; at < end; at++) {
    const digit = text.charCodeAt(at) - 48;
    if (digit < 0 || digit > 9) return -1;
    value = value * 10 + digit;
  }
  return value;
}

function daysInMonth(year: number, month: number): number {
  if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
  return month === 4 || month === 6 || month === 9 || month === 11 ? 30 : 31;
}

/** The day written in the first ten characters as one number (2026-03-01 is 20260301), or -1 for any other text. */
function dayNumber(text: string): number {
  if (text.length < 10 || text[4] !== '-' || text[7] !== '-') return -1;
  const year = digitsAt(text, 0, 4);
  const month = digitsAt(text, 5, 7);
  const day = digitsAt(text, 8, 10);
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return -1;
  return year * 10_000 + month * 100 + day;
}

const firstStoredDay = dayNumber(firstStoredDate);
const lastStoredDay = dayNumber(lastStoredDate);

// Read character by character, without a copy: the page tests the start of every stored activity as it loads.
function startsWithStoredDate(text: string): boolean {
  const day = dayNumber(text);
  return day >= firstStoredDay && day <= lastStoredDay;
}

/** A real calendar day written as the store writes it, from `firstStoredDate` to `lastStoredDate`. */
export function isStoredDate(text: unknown): text is string {
  return typeof text === 'string' && text.length === 10 && startsWithStoredDate(text);
}

/** An activity start the page can use: a stored date, alone or followed by "T" or a blank and the time of day. */
export function isStoredStart(text: unknown): text is string {
  return typeof text === 'string' && (text.length === 10 || text[10] === 'T' || text[10] === ' ') && startsWithStoredDate(text);
}

/** A stored date that is a Monday, as every week is named. */
export function isStoredMonday(text: unknown): text is string {
  return isStoredDate(text) && new Date(`${text}T00:00:00Z`).getUTCDay() === 1;
}
