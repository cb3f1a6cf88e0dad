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
