import { describe, expect, it } from 'vitest';
import { formatDateShort } from '../engine/dates/dates';
import { averageByPeriod, indexRuns, periodLabel, periodStart, weeklyValuesByPeriod, yearSpans } from './periods';

describe('periodStart and periodLabel', () => {
  it.each([
    ['2024-05-17', 'day', '2024-05-17', '17 May 24'],
    ['2024-05-17', 'week', '2024-05-13', 'Week of 13 May 24'],
    ['2024-05-17', 'month', '2024-05-01', 'May 2024'],
    ['2024-05-17', 'quarter', '2024-04-01', 'Q2 2024'],
    ['2024-12-31', 'quarter', '2024-10-01', 'Q4 2024'],
    ['2024-03-31', 'quarter', '2024-01-01', 'Q1 2024'],
  ] as const)('%s by %s starts %s', (date, period, start, label) => {
    expect(periodStart(date, period)).toBe(start);
    expect(periodLabel(periodStart(date, period), period, formatDateShort)).toBe(label);
  });
});

describe('averageByPeriod', () => {
  const dates = ['2024-01-30', '2024-01-31', '2024-02-01'];
  it.each([
    ['month', ['2024-01-01', '2024-02-01'], [3, 9]],
    ['day', dates, [2, 4, 9]],
    ['week', ['2024-01-29'], [5]],
  ] as const)('%s', (period, expectedDates, expectedValues) => {
    const averaged = averageByPeriod(dates, [[2, 4, 9], [null, null, 1]], period);
    expect(averaged.dates).toEqual(expectedDates);
    expect(averaged.series[0]).toEqual(expectedValues);
  });

  it('leaves missing values out of a mean and keeps a period without values missing', () => {
    expect(averageByPeriod(dates, [[null, null, 1]], 'month').series[0]).toEqual([null, 1]);
  });
});

describe('weeklyValuesByPeriod', () => {
  const weeks = [
    { weekStart: '2024-01-01', value: 10 },
    { weekStart: '2024-01-15', value: 30 },
    { weekStart: '2024-02-05', value: 50 },
  ];
  it('lays every Monday out, a week without a value as 0', () => {
    expect(weeklyValuesByPeriod(weeks, 'week', '2024-01-03', '2024-01-22')).toEqual([
      { x: '2024-01-01', value: 10 },
      { x: '2024-01-08', value: 0 },
      { x: '2024-01-15', value: 30 },
      { x: '2024-01-22', value: 0 },
    ]);
  });
  it('averages the weeks of a month by the Monday that starts them', () => {
    expect(weeklyValuesByPeriod(weeks, 'month', '2024-01-01', '2024-02-05')).toEqual([
      { x: '2024-01-01', value: 40 / 5 },
      { x: '2024-02-01', value: 50 },
    ]);
  });
});

describe('spans and runs', () => {
  it('cuts dates into year spans', () => {
    expect(yearSpans(['2023-12-30', '2023-12-31', '2024-01-01'])).toEqual([
      { year: '2023', from: 0, to: 1 },
      { year: '2024', from: 2, to: 2 },
    ]);
  });
  it('sorts indices into runs of consecutive numbers', () => {
    expect(indexRuns([7, 3, 4, 9, 8, 1])).toEqual([[1], [3, 4], [7, 8, 9]]);
    expect(indexRuns([])).toEqual([]);
  });
});
