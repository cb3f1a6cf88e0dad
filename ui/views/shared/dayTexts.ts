/** Day names and dates without their year, as the Week, Season and Macro plan views write them. */
import { formatDate } from '../../engine/dates/dates';

export const weekdayShortNames = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'] as const;

/** "2025-12-02" → "2 Dec". */
export function formatDateNoYear(date: string): string {
  return formatDate(date).replace(/ \d+$/, '');
}
