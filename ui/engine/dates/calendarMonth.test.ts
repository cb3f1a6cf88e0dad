import { describe, expect, it } from 'vitest';
import { monthGrid, shiftMonth } from './calendarMonth';

// These suites run under several TZ values (see vite.config.ts); every expectation must hold in each.
describe('monthGrid', () => {
  it.each([
    // year, month (0 = January), first cell, last cell, first and last day of the month in the grid
    [2026, 1, '2026-01-26', '2026-03-08', 6, 33], // February 2026 starts on a Sunday
    [2026, 5, '2026-06-01', '2026-07-12', 0, 29], // June 2026 starts on a Monday
    [2028, 1, '2028-01-31', '2028-03-12', 1, 29], // leap February, starts on a Tuesday
    [2026, 11, '2026-11-30', '2027-01-10', 1, 31], // December runs into the next year
    [2027, 0, '2026-12-28', '2027-02-07', 4, 34], // January begins in the previous year
    [2026, 2, '2026-02-23', '2026-04-05', 6, 36], // March 2026 holds the European clock change
  ])('%i-%i runs %s … %s', (year, month, first, last, firstIndex, lastIndex) => {
    const cells = monthGrid(year, month);
    expect(cells).toHaveLength(42);
    expect(cells[0].iso).toBe(first);
    expect(cells[41].iso).toBe(last);
    const inMonth = cells.flatMap((cell, i) => (cell.inMonth ? [i] : []));
    expect(inMonth[0]).toBe(firstIndex);
    expect(inMonth.at(-1)).toBe(lastIndex);
    expect(inMonth).toHaveLength(lastIndex - firstIndex + 1);
  });

  it('counts whole consecutive days, a month with no gap or repeat', () => {
    const days = monthGrid(2026, 9).map((cell) => cell.iso);
    expect(new Set(days).size).toBe(42);
    expect(days.slice(0, 8)).toEqual([
      '2026-09-28',
      '2026-09-29',
      '2026-09-30',
      '2026-10-01',
      '2026-10-02',
      '2026-10-03',
      '2026-10-04', // across the New Zealand spring change
      '2026-10-05',
    ]);
  });
});

describe('shiftMonth', () => {
  it.each([
    [2026, 0, 1, [2026, 1]],
    [2026, 11, 1, [2027, 0]],
    [2026, 0, -1, [2025, 11]],
    [2026, 5, -18, [2024, 11]],
    [2026, 5, 30, [2028, 11]],
    [2026, 5, 0, [2026, 5]],
    [2026, 0, -25, [2023, 11]],
  ])('(%i, %i) moved by %i → %j', (year, month, n, expected) => {
    expect(shiftMonth(year, month, n)).toEqual(expected);
  });
});
