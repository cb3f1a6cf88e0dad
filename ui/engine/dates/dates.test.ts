import { describe, expect, it } from 'vitest';
import {
  addDays,
  addWeeks,
  daysBetween,
  daysThrough,
  formatDate,
  formatDateShort,
  isOnDayBetween,
  mondayOf,
  mondaysBetween,
  weekdayIndex,
  weeksBetween,
} from './dates';

// These suites run under several TZ values (see vite.config.ts); every expectation must hold in each.
describe('calendar arithmetic', () => {
  it.each([
    ['2026-12-31', 1, '2027-01-01'],
    ['2028-03-01', -1, '2028-02-29'],
    ['2027-03-01', -1, '2027-02-28'],
    ['2026-03-28', 2, '2026-03-30'], // across the European spring change
    ['2026-11-01', 1, '2026-11-02'], // across the American autumn change
    ['2026-04-05', 0, '2026-04-05'], // across the New Zealand autumn change
    ['2026-11-04T23:30:00', 1, '2026-11-05'],
    ['2026-01-31', 30, '2026-03-02'],
  ])('addDays(%s, %i) = %s', (date, n, expected) => {
    expect(addDays(date, n)).toBe(expected);
  });

  it.each([
    ['2026-11-02', 1, '2026-11-09'],
    ['2026-11-02', -2, '2026-10-19'],
    ['2026-12-28', 1, '2027-01-04'],
  ])('addWeeks(%s, %i) = %s', (date, n, expected) => {
    expect(addWeeks(date, n)).toBe(expected);
  });

  it.each([
    ['2026-03-01', '2026-04-01', 31],
    ['2026-10-20', '2026-11-10', 21],
    ['2026-04-01', '2026-03-01', -31],
    ['2028-02-28', '2028-03-01', 2],
    ['2026-11-04T07:30:00', '2026-11-05', 1],
  ])('daysBetween(%s, %s) = %i', (a, b, expected) => {
    expect(daysBetween(a, b)).toBe(expected);
  });

  it.each([
    ['2026-11-08', '2026-11-02', 6], // Sunday
    ['2026-11-02', '2026-11-02', 0], // Monday
    ['2026-11-04', '2026-11-02', 2],
    ['2027-01-01', '2026-12-28', 4], // a Friday in the week across the new year
  ])('mondayOf(%s) = %s (weekday %i)', (date, monday, weekday) => {
    expect(mondayOf(date)).toBe(monday);
    expect(weekdayIndex(date)).toBe(weekday);
  });

  it.each([
    ['2026-11-04', '2026-11-16', ['2026-11-02', '2026-11-09', '2026-11-16']],
    ['2026-11-04', '2026-11-15', ['2026-11-02', '2026-11-09']],
    ['2026-11-04', '2026-11-01', []],
    ['2026-11-04', '2026-11-02', ['2026-11-02']],
  ])('mondaysBetween(%s, %s)', (from, to, expected) => {
    expect(mondaysBetween(from, to)).toEqual(expected);
  });

  it.each([
    ['2026-11-02', '2026-11-08', 0],
    ['2026-11-08', '2026-11-02', 0],
    ['2026-11-08', '2026-11-09', 1],
    ['2026-03-02', '2026-04-01', 4],
    ['2026-11-16', '2026-11-02', -2],
  ])('weeksBetween(%s, %s) = %i', (a, b, expected) => {
    expect(weeksBetween(a, b)).toBe(expected);
  });

  it.each([
    ['2026-11-01T00:00:00', true], // the first day, at any time
    ['2026-11-07T23:59:59', true], // the last day, at any time
    ['2026-11-07', true],
    ['2026-10-31T23:59:59', false],
    ['2026-11-08T00:00:00', false],
    ['2026-11-08', false],
  ])('isOnDayBetween(%s, 2026-11-01, 2026-11-07) = %s', (dateTime, expected) => {
    expect(isOnDayBetween(dateTime, '2026-11-01', '2026-11-07')).toBe(expected);
  });

  it.each([
    ['2028-02-27', '2028-03-01', ['2028-02-27', '2028-02-28', '2028-02-29', '2028-03-01']],
    ['2026-03-28', '2026-03-30', ['2026-03-28', '2026-03-29', '2026-03-30']], // across the European spring change
    ['2026-11-04', '2026-11-04', ['2026-11-04']],
    ['2026-11-04', '2026-11-03', []],
  ])('daysThrough(%s, %s)', (from, to, expected) => {
    expect(daysThrough(from, to)).toEqual(expected);
  });

  // The calendar's own arithmetic against Date's, day by day over more than the stored range, and at the
  // ends of four-digit years and for what is no date, where Date takes over again.
  describe('agrees with Date', () => {
    const viaDate = (date: string, n: number) => {
      const day = new Date(Date.parse(`${date.slice(0, 10)}T00:00:00Z`));
      day.setUTCDate(day.getUTCDate() + n);
      return day.toISOString().slice(0, 10);
    };
    const weekdayViaDate = (date: string) => (new Date(`${date}T00:00:00Z`).getUTCDay() + 6) % 7;

    it('on every day from 1899 to 2101', () => {
      const mismatches: string[] = [];
      for (let ms = Date.UTC(1899, 0, 1); ms <= Date.UTC(2101, 0, 1); ms += 86_400_000) {
        const date = new Date(ms).toISOString().slice(0, 10);
        for (const n of [-400, -1, 0, 1, 7, 366]) {
          if (addDays(date, n) !== viaDate(date, n)) mismatches.push(`addDays(${date}, ${n})`);
        }
        if (weekdayIndex(date) !== weekdayViaDate(date)) mismatches.push(`weekdayIndex(${date})`);
        if (mondayOf(date) !== viaDate(date, -weekdayViaDate(date))) mismatches.push(`mondayOf(${date})`);
        if (daysBetween('1970-01-01', date) !== Math.round(ms / 86_400_000)) mismatches.push(`daysBetween(${date})`);
      }
      expect(mismatches.slice(0, 5)).toEqual([]);
    });

    it.each([
      ['0000-03-01', -1],
      ['0000-01-01', 0],
      ['0001-01-01', -1],
      ['9999-12-31', 0],
      ['2026-11-04T07:30:00', 3],
      ['2026-11-04', 1.5],
      ['2026-11-04', -1.5],
      ['9999-12-31', 1],
      ['0000-01-01', -1],
    ])('addDays(%s, %s)', (date, n) => {
      expect(addDays(date, n)).toBe(viaDate(date, n));
    });

    it('throws as Date does for no date at all', () => {
      expect(() => viaDate('garbage', 1)).toThrow(RangeError);
      expect(() => addDays('garbage', 1)).toThrow(RangeError);
    });
  });
});

describe('date display', () => {
  it.each([
    ['2026-11-04', '4 Nov 2026', '4 Nov 26'],
    ['2026-11-04T23:59:59', '4 Nov 2026', '4 Nov 26'],
    ['2027-01-31', '31 Jan 2027', '31 Jan 27'],
    ['2026-09-10', '10 Sept 2026', '10 Sept 26'],
    ['2009-06-01', '1 Jun 2009', '1 Jun 09'],
  ])('%s shows as %s and %s', (date, long, short) => {
    expect(formatDate(date)).toBe(long);
    expect(formatDateShort(date)).toBe(short);
  });

  it('agrees with the British format of the runtime', () => {
    const british = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short', year: 'numeric', timeZone: 'UTC' });
    for (let month = 0; month < 12; month++) {
      const date = `2026-${String(month + 1).padStart(2, '0')}-15`;
      expect(formatDate(date)).toBe(british.format(Date.UTC(2026, month, 15)));
    }
  });
});
