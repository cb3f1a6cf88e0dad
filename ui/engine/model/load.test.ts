import { describe, expect, it } from 'vitest';
import type { Activity } from '../activities/activity';
import { makeActivity } from '../activities/activityFixtures';
import { activityLoad, dailyLoad, dailyLongestRun, fitnessSeries, weeklyActuals } from './load';

const thirtyMinutes = (fields: Partial<Activity>) => makeActivity({ movingTimeS: 1800, avgSpeedMps: null, relativeEffort: null, ...fields });
const at = (startLocal: string, fields: Partial<Activity>) => makeActivity({ startLocal, avgSpeedMps: null, ...fields });

describe('activityLoad', () => {
  it.each<[string, Partial<Activity>, number, boolean]>([
    ['a run without effort', { sport: 'run' }, 24, true],
    ['a ride without effort', { sport: 'ride', sourceSportType: 'Ride' }, 15, true],
    ['a swim without effort', { sport: 'swim', sourceSportType: 'Swim' }, 21, true],
    ['strength without effort', { sport: 'strength', sourceSportType: 'WeightTraining' }, 12, true],
    ['another sport without effort', { sport: 'other', sourceSportType: 'Yoga' }, 9, true],
    ['an effort', { relativeEffort: 55 }, 55, false],
    ['an effort of 0', { relativeEffort: 0 }, 0, false],
    ['an implausibly fast run', { relativeEffort: 80, avgSpeedMps: 7.5 }, 0, false],
    ['a watch left running', { movingTimeS: 57_601 }, 0, false],
  ])('%s', (_, fields, load, estimated) => {
    const result = activityLoad(thirtyMinutes(fields));
    expect(result.load).toBeCloseTo(load, 9);
    expect(result.estimated).toBe(estimated);
  });
});

// Four days of a short history: a hard run and an easy ride on Monday, rest, a long run, a broken recording.
const history = [
  at('2026-03-02T07:00:00', { id: 'a', sport: 'run', distanceM: 12_000, relativeEffort: 70 }),
  at('2026-03-02T18:00:00', { id: 'b', sport: 'ride', sourceSportType: 'Ride', distanceM: 20_000, relativeEffort: 30, isCommute: true }),
  at('2026-03-04T08:00:00', { id: 'c', sport: 'run', distanceM: 21_000, relativeEffort: 50, movingTimeS: 6300 }),
  at('2026-03-04T17:00:00', { id: 'd', sport: 'run', distanceM: 5000, relativeEffort: null, movingTimeS: 1800 }),
  at('2026-03-05T07:00:00', { id: 'e', sport: 'run', distanceM: 40_000, relativeEffort: 90, avgSpeedMps: 11 }),
];

describe('daily maps', () => {
  it('sums the load of each day, a broken recording counting 0', () => {
    expect(Object.fromEntries(dailyLoad(history))).toEqual({ '2026-03-02': 100, '2026-03-04': 74, '2026-03-05': 0 });
  });

  it('keeps the longest run of each day', () => {
    expect(Object.fromEntries(dailyLongestRun(history))).toEqual({ '2026-03-02': 12, '2026-03-04': 21, '2026-03-05': 40 });
  });
});

describe('fitnessSeries', () => {
  it('follows fitness, fatigue and form day by day', () => {
    const series = fitnessSeries(history, '2026-03-02', '2026-03-06');
    const rounded = series.map((p) => [p.date, p.load, ...[p.ctl, p.atl, p.tsb].map((x) => Math.round(x * 100) / 100)]);
    expect(rounded).toEqual([
      ['2026-03-02', 100, 2.38, 14.29, 0],
      ['2026-03-03', 0, 2.32, 12.24, -11.9],
      ['2026-03-04', 74, 4.03, 21.07, -9.92],
      ['2026-03-05', 0, 3.93, 18.06, -17.04],
      ['2026-03-06', 0, 3.84, 15.48, -14.12],
    ]);
  });

  it('carries on from the given start values', () => {
    const [point] = fitnessSeries([], '2026-03-02', '2026-03-02', { ctl: 40, atl: 50 });
    expect(point.tsb).toBe(-10);
    expect(point.ctl).toBeCloseTo(39.05, 2);
    expect(point.atl).toBeCloseTo(42.86, 2);
  });

  it('is empty when the window ends before it starts', () => {
    expect(fitnessSeries(history, '2026-03-02', '2026-03-01')).toEqual([]);
  });
});

describe('weeklyActuals', () => {
  it('totals each week with activities, leaving broken recordings out', () => {
    const nextWeek = at('2026-03-09T07:00:00', { id: 'f', sport: 'swim', sourceSportType: 'Swim', distanceM: 2000, relativeEffort: null, movingTimeS: 2700 });
    const weeks = weeklyActuals([nextWeek, ...history]).map((w) => ({ ...w, hours: Math.round(w.hours * 100) / 100, load: Math.round(w.load * 100) / 100 }));
    expect(weeks).toEqual([
      { weekStart: '2026-03-02', runKm: 38, rideKm: 20, hours: 3.92, load: 174 },
      { weekStart: '2026-03-09', runKm: 0, rideKm: 0, hours: 0.75, load: 31.5 },
    ]);
  });
});

describe('totals kept per list of activities', () => {
  it.each([
    ['daily loads', dailyLoad],
    ['weekly totals', weeklyActuals],
  ] as const)('works the %s out once for a list, and again for a new list', (_, totals) => {
    const list = [...history];
    const first = totals(list);
    expect(totals(list)).toBe(first);
    const longer = [...list, at('2026-03-09T07:00:00', { id: 'g' })];
    expect(totals(longer)).not.toBe(first);
    expect(totals([...list])).toEqual(first);
  });
});
