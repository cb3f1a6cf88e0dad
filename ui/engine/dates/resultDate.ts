/**
 * The date of a reference result, as the setup's fitness step and the Settings' Athlete card ask it: a real
 * day, and none after today.
 *
 * @example
 *   resultDateProblem('2026-12-13', 'date', '2026-12-17') === null
 *   resultDateProblem('2026-12-18', 'date', '2026-12-17') === "Result date can't be later than today."
 *   resultDateProblem('', 'invalid', '2026-12-17') === 'Result date: type a real day as dd/mm/yyyy.'
 *   resultDateProblem('', undefined, '2026-12-17') === 'Result date is required.'
 */
import { type DateEntry, dateProblem } from './dateInput';

/** Why a reference result cannot be kept for its date (its field's text read as `entry`), or null. */
export function resultDateProblem(date: string, entry: DateEntry | undefined, today: string): string | null {
  const read = entry ?? (date === '' ? 'empty' : 'date');
  return dateProblem('Result date', read === 'date' && date > today ? 'afterMax' : read, { required: true });
}
