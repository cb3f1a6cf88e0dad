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
import { dayNumber, weekdayIndex } from './dates';

export const firstStoredDate = '1900-01-01';
export const lastStoredDate = '2099-12-31';

const firstStoredDay = dayNumber(firstStoredDate) as number;
const lastStoredDay = dayNumber(lastStoredDate) as number;

// By day number, without a copy: the page tests the start of every stored activity as it loads.
function startsWithStoredDate(text: string): boolean {
  const day = dayNumber(text);
  return day !== null && day >= firstStoredDay && day <= lastStoredDay;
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
  return isStoredDate(text) && weekdayIndex(text) === 0;
}
