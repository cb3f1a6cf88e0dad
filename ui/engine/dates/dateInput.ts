import { firstStoredDate, isStoredDate, lastStoredDate } from './storedDates';

/**
 * The date field's text forms. Dates are stored as ISO dates ("2026-02-05") and shown day first
 * ("05/02/2026"); a person may type either order as long as the year is unambiguous.
 *
 * @example
 *   parseDateInput('5/2/26') === '2026-02-05'
 *   parseDateInput('2026/02/05') === null   // a year first needs dashes
 *   isoToDmy('2026-02-05') === '05/02/2026'
 */

const isoPattern = /^(\d{4})-(\d{2})-(\d{2})$/;
const yearFirstPattern = /^(\d{4})-(\d{1,2})-(\d{1,2})$/;
const dayFirstPattern = /^(\d{1,2})[/.-](\d{1,2})[/.-](\d{2}|\d{4})$/;

/** "2026-02-05" → "05/02/2026"; anything not shaped as an ISO date gives "". */
export function isoToDmy(text: string): string {
  const match = isoPattern.exec(text);
  return match ? `${match[3]}/${match[2]}/${match[1]}` : '';
}

/** The ISO date a typed text names, or null when it names no real calendar day. */
export function parseDateInput(text: string): string | null {
  const trimmed = text.trim();
  const yearFirst = yearFirstPattern.exec(trimmed);
  if (yearFirst) return calendarDay(Number(yearFirst[1]), Number(yearFirst[2]), Number(yearFirst[3]));
  const dayFirst = dayFirstPattern.exec(trimmed);
  if (!dayFirst) return null;
  const year = dayFirst[3].length === 2 ? 2000 + Number(dayFirst[3]) : Number(dayFirst[3]);
  return calendarDay(year, Number(dayFirst[2]), Number(dayFirst[1]));
}

// A UTC date rolls an impossible day over into the next month (31 April → 1 May); reading it back
// tells the two apart. setUTCFullYear keeps years below 100 literal, unlike Date.UTC.
function calendarDay(year: number, month: number, day: number): string | null {
  const date = new Date(0);
  date.setUTCFullYear(year, month - 1, day);
  const real = date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
  return real ? `${String(year).padStart(4, '0')}-${twoDigits(month)}-${twoDigits(day)}` : null;
}

function twoDigits(n: number): string {
  return String(n).padStart(2, '0');
}

/**
 * What a date field's text stands for, as its owner sees it. Only "date" carries a day; every other state
 * means the owner holds none. "unfinished" is a day-first text whose year has two digits while the person
 * is still typing: "29/02/20" may be the start of "29/02/2025", so it stands for no day until the field is
 * left. "outside" is a real day the store does not keep (before `firstStoredDate` or after
 * `lastStoredDate`): no form may hold it, or the store would refuse the save.
 */
export type DateEntry = 'date' | 'empty' | 'unfinished' | 'invalid' | 'afterMax' | 'outside';

export interface DateReading {
  entry: DateEntry;
  /** The ISO date when the entry is "date", else "". */
  iso: string;
}

const twoDigitYearPattern = /^\d{1,2}[/.-]\d{1,2}[/.-]\d{2}$/;

/**
 * Reads a date field's text. `finished` is false while the person is still typing in the field, true
 * once it was left (a two-digit year then counts as typed in full).
 *
 * @example
 *   readDateText('29/02/20', { finished: false }) // { entry: 'unfinished', iso: '' }
 *   readDateText('29/02/20', { finished: true })  // { entry: 'date', iso: '2020-02-29' }
 *   readDateText('03/12/2026', { max: '2026-12-02', finished: true }) // { entry: 'afterMax', iso: '' }
 */
export function readDateText(text: string, { max, finished }: { max?: string; finished: boolean }): DateReading {
  if (text.trim() === '') return { entry: 'empty', iso: '' };
  const iso = parseDateInput(text);
  if (iso === null) return { entry: 'invalid', iso: '' };
  if (!finished && twoDigitYearPattern.test(text.trim())) return { entry: 'unfinished', iso: '' };
  if (max && iso > max) return { entry: 'afterMax', iso: '' };
  if (!isStoredDate(iso)) return { entry: 'outside', iso: '' };
  return { entry: 'date', iso };
}

/**
 * Why a form with a date field cannot be saved, or null when the field holds a day. `label` names the
 * field as the form shows it; an empty text is only a problem where the form needs a date, and an owner's
 * `max` is always today.
 *
 * @example
 *   dateProblem('Test date', 'afterMax', { required: true }) === "Test date can't be later than today."
 */
export function dateProblem(label: string, entry: DateEntry, { required }: { required: boolean }): string | null {
  if (entry === 'date') return null;
  if (entry === 'empty') return required ? `${label} is required.` : null;
  if (entry === 'afterMax') return `${label} can't be later than today.`;
  if (entry === 'outside') return outsideStoredDates(label);
  return `${label}: type a real day as dd/mm/yyyy.`;
}

/**
 * The message for a day the store does not keep.
 *
 * @example
 *   outsideStoredDates('Date') === 'Date must be from 01/01/1900 to 31/12/2099.'
 */
export function outsideStoredDates(label: string): string {
  return `${label} must be from ${isoToDmy(firstStoredDate)} to ${isoToDmy(lastStoredDate)}.`;
}

/**
 * A form's messages with its "missing date" message said for what was typed instead: a text that stands
 * for no real day, or for a day the store does not keep, is named as such, never as a date left out.
 *
 * @example
 *   ['Date is required.'].map(forTypedDate('Date is required.', 'Date', 'invalid'))
 *     → ['Date: type a real day as dd/mm/yyyy.']
 */
export function forTypedDate(missing: string, label: string, entry: DateEntry): (message: string) => string {
  return (message) => (message === missing && isUnusableEntry(entry) ? (dateProblem(label, entry, { required: true }) ?? message) : message);
}

/** Entries that are typed text standing for no day the form can use, so the form says why. */
export function isUnusableEntry(entry: DateEntry | undefined): boolean {
  return entry === 'invalid' || entry === 'afterMax' || entry === 'outside';
}
