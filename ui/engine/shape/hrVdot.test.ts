import { describe, expect, it } from 'vitest';
import type { Activity } from '../activities/activity';
import { makeActivity } from '../activities/activityFixtures';
import { makeRace } from '../plan/fixtures';
import { raceTimeForVdot } from '../paces/paces';
import type { FitnessTest } from '../types';
import { hrVdotSeries, isHrEstimableRun, shapeCalibration, vdotFromHr, vdotTrend, weightedVdot } from './hrVdot';

const maxHr = 190;
// 10 km in 50 min at 150 bpm.
const run = makeActivity({ distanceM: 10_000, movingTimeS: 3000, avgHr: 150 });

describe('heart-rate VDOT', () => {
  it('scales the pace to the speed at VO2max by the heart rate', () => {
    expect(vdotFromHr(run, maxHr)).toBeCloseTo(53.04, 2);
  });

  it.each([
    ['1,199 s long', { movingTimeS: 1199, distanceM: 4000 }],
    ['on a trainer', { isTrainer: true }],
    ['at 7 m/s', { movingTimeS: 1500, distanceM: 10_500 }],
    ['above the maximum heart rate', { avgHr: 191 }],
    ['below half the maximum', { avgHr: 94 }],
    ['without heart rate', { avgHr: null }],
    ['a ride', { sport: 'ride' as const }],
  ])('gives nothing for a run %s', (_, fields) => {
    const other = { ...run, ...fields };
    expect(isHrEstimableRun(other, maxHr)).toBe(false);
    expect(vdotFromHr(other, maxHr)).toBeNull();
  });

  it('gives nothing without a maximum heart rate', () => {
    expect(vdotFromHr(run, null)).toBeNull();
  });
});

describe('shapeCalibration', () => {
  const fromHr = vdotFromHr(run, maxHr) as number;
  const runOn = (date: string, fields: Partial<Activity> = {}) => ({ ...run, id: `run-${date}`, startLocal: `${date}T08:00:00`, ...fields });
  // A 10 km test whose result stands for the given multiple of the run's heart-rate VDOT.
  const testOn = (date: string, ratio: number): FitnessTest => ({ id: date, date, distanceM: 10_000, durationS: raceTimeForVdot(fromHr * ratio, 10_000) });

  const dates = ['2026-01-05', '2026-01-12', '2026-01-19', '2026-01-26', '2026-02-02'];

  it.each([
    ['uses the median of the three newest pairs', [0.8, 0.8, 1.3, 1.0, 1.1], 1.1],
    ['clamps a median of 1.3 to 1.15', [1.3, 1.3, 1.3, 1.3, 1.3], 1.15],
    ['clamps a low median to 0.75', [0.5, 0.5, 0.5, 0.5, 0.5], 0.75],
    ['averages the middle two of an even count', [1.0, 1.1], 1.05],
  ])('%s', (_, ratios, factor) => {
    const tests = ratios.map((ratio, i) => testOn(dates[i], ratio));
    const result = shapeCalibration(dates.slice(0, ratios.length).map((d) => runOn(d)), tests, [], maxHr, null, null);
    expect(result.source).toBe('races-and-tests');
    expect(result.factor).toBeCloseTo(factor, 6);
    expect(result.pairs.map((p) => p.date)).toEqual(dates.slice(0, ratios.length).reverse());
  });

  it.each([
    [0, 'races-and-tests'],
    [1.4, 'manual'],
  ])('a manual factor of %s gives source %s', (manual, source) => {
    const result = shapeCalibration([runOn(dates[0])], [testOn(dates[0], 1)], [], maxHr, manual, null);
    expect(result.source).toBe(source);
    expect(result.factor).toBeCloseTo(manual || 1, 6);
  });

  it('is uncalibrated without a pair', () => {
    expect(shapeCalibration([], [testOn(dates[0], 1)], [], maxHr, null, null)).toEqual({ factor: 1, pairs: [], source: 'uncalibrated' });
  });

  it('matches the run of the day at least 90 % as long and closest to the result, with races and the reference', () => {
    const day = '2026-04-12';
    const runs = [
      runOn(day, { id: 'short', distanceM: 8900, movingTimeS: 2700, avgHr: 160 }),
      runOn(day, { id: 'far', distanceM: 12_000, movingTimeS: 3600, avgHr: 140 }),
      runOn(day, { id: 'close', distanceM: 10_400, movingTimeS: 3000, avgHr: 150 }),
    ];
    const races = [
      makeRace({ date: day, distanceM: 10_000, resultTimeS: 2500, name: 'Harbour 10K' }),
      makeRace({ id: 'ride', lane: 'ride', date: day, distanceM: 10_000, resultTimeS: 2500 }),
      makeRace({ id: 'nores', date: day, distanceM: 10_000 }),
    ];
    const reference = { date: day, distanceM: 10_000, timeS: 2600, label: '10K reference result' };
    const result = shapeCalibration(runs, [], races, maxHr, null, reference);
    expect(result.pairs.map((p) => [p.label, p.fromHr])).toEqual([
      ['10K reference result', vdotFromHr(runs[2], maxHr)],
      ['Harbour 10K', vdotFromHr(runs[2], maxHr)],
    ]);
  });

  it('matches a race to the recording of the day with heart rate, not to a closer copy without it', () => {
    const day = '2026-04-12';
    const runs = [runOn(day, { id: 'copy', distanceM: 10_000, avgHr: null }), runOn(day, { id: 'watch', distanceM: 10_300, movingTimeS: 3000, avgHr: 165 })];
    const race = makeRace({ date: day, distanceM: 10_000, resultTimeS: 2500, name: 'Harbour 10K' });
    const result = shapeCalibration(runs, [], [race], maxHr, null, null);
    expect(result.source).toBe('races-and-tests');
    expect(result.pairs.map((p) => [p.label, p.fromHr])).toEqual([['Harbour 10K', vdotFromHr(runs[1], maxHr)]]);
  });

  it('takes a run of exactly 90 % of the result, though 0.9 × 5,001 m lands a hair above 4,500.9', () => {
    const day = '2026-04-12';
    const test: FitnessTest = { id: 't', date: day, distanceM: 5001, durationS: 1800 };
    const result = shapeCalibration([runOn(day, { distanceM: 4500.9, movingTimeS: 1500 })], [test], [], maxHr, null, null);
    expect(result.pairs).toHaveLength(1);
  });
});

describe('effective VDOT', () => {
  const points = [
    { date: '2026-02-01', activityId: 'a', vdot: 40, durationS: 3600 },
    { date: '2026-02-20', activityId: 'b', vdot: 50, durationS: 1800 },
    { date: '2026-03-02', activityId: 'c', vdot: 46, durationS: 1800 },
  ];

  it('weights by moving time over the days ending on the date', () => {
    // 30 days back from 2 March reach 1 February.
    expect(weightedVdot(points, '2026-03-02')).toBe(44);
    expect(weightedVdot(points, '2026-03-02', 29)).toBe(48);
    expect(weightedVdot(points, '2026-03-02', 1)).toBe(46);
    expect(weightedVdot(points, '2026-01-31')).toBeNull();
  });

  it('steps back a week at a time and returns the trend oldest first', () => {
    expect(vdotTrend(points, '2026-01-20', '2026-02-09')).toEqual([
      { date: '2026-02-02', vdot: 40 },
      { date: '2026-02-09', vdot: 40 },
    ]);
    // The oldest week's window starts 29 days before it: a run the day before is left out.
    const edge = [
      { date: '2025-12-27', activityId: 'd', vdot: 30, durationS: 1800 },
      { date: '2025-12-28', activityId: 'e', vdot: 50, durationS: 1800 },
    ];
    expect(vdotTrend(edge, '2026-01-20', '2026-02-09')).toEqual([{ date: '2026-01-26', vdot: 50 }]);
  });

  it('calibrates every run with a heart-rate VDOT', () => {
    const other = makeActivity({ id: 'x', movingTimeS: 600 });
    expect(hrVdotSeries([run, other], maxHr, 1.1)).toEqual([
      { date: '2026-03-02', activityId: run.id, vdot: (vdotFromHr(run, maxHr) as number) * 1.1, durationS: 3000 },
    ]);
  });
});
