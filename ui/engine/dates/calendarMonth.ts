/**
 * The month pages of the pop-up calendar. Months are counted from 0 (January), as the calendar's
 * month list does; weeks start on Monday.
 *
 * @example
 *   monthGrid(2026, 1)[0] === { iso: '2026-01-26', inMonth: false }   // February 2026 starts on a Sunday
 *   shiftMonth(2026, 0, -1) → [2025, 11]
 */
import { addDays, weekdayIndex } from './dates';

export const monthNames = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
] as const;

export const weekdayInitials = ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'] as const;

export interface CalendarCell {
  iso: string;
  inMonth: boolean;
}

/** Six whole weeks, Monday first, that hold the given month. */
export function monthGrid(year: number, month: number): CalendarCell[] {
  const first = `${String(year).padStart(4, '0')}-${String(month + 1).padStart(2, '0')}-01`;
  const gridStart = addDays(first, -weekdayIndex(first));
  const monthPrefix = first.slice(0, 7);
  return Array.from({ length: 42 }, (_, d) => {
    const iso = addDays(gridStart, d);
    return { iso, inMonth: iso.startsWith(monthPrefix) };
  });
}

/** The year and month n months away (n may be negative). */
export function shiftMonth(year: number, month: number, n: number): [number, number] {
  const t = year * 12 + month + n;
  return [Math.floor(t / 12), ((t % 12) + 12) % 12];
}
