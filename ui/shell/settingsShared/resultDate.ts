import { type DateEntry, dateProblem } from '../../engine/dates/dateInput';

/**
 * Why a reference result cannot be kept for its date (its field's text read as `entry`): none, no real day,
 * or a day later than today. The setup's fitness step and the Athlete card ask it alike.
 */
export function resultDateProblem(date: string, entry: DateEntry | undefined, today: string): string | null {
  const read = entry ?? (date === '' ? 'empty' : 'date');
  return dateProblem('Result date', read === 'date' && date > today ? 'afterMax' : read, { required: true });
}
