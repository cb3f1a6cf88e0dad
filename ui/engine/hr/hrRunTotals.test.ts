import { describe, expect, it } from 'vitest';
import type { ActivityMetrics } from '../metrics/activityMetrics';
import { makeMetrics, runOn } from './hrFixtures';
import type { LthrTest } from './hrProfile';
import { easyRunIntensity, hrZoneTotals } from './hrRunTotals';

const test = (date: string, lthr: number): LthrTest => ({ date, activityId: `test:${date}`, name: 'LTHR', lthr, distanceM: 7000 });

// 600 s at 140 bpm and 300 s at 150 bpm: Z2 and Z3 at LTHR 160, Z1 and Z2 at LTHR 170.
const hist = { from: 140, s: [600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 300] };
// 10 km in 55 min: 5:30/km.
const easy = { distanceM: 10000, movingTimeS: 3300 };

describe('easyRunIntensity', () => {
  const tests = [test('2024-05-01', 160)];

  it('shares the easy-paced runs of the range out above Z2, each with the LTHR of its date', () => {
    const runs = [runOn('2024-04-20', { id: 'before-test', ...easy }), runOn('2024-05-10', { id: 'after', ...easy })];
    const metrics = new Map(runs.map((run) => [run.id, makeMetrics({ hrHist: hist })]));
    const twoTests = [test('2024-04-01', 170), test('2024-05-01', 160)];
    expect(easyRunIntensity(runs, metrics, twoTests, 330, '2024-04-01', '2024-05-31')).toEqual({
      runs: 2,
      seconds: 1800,
      aboveS: 300,
      share: 300 / 1800,
    });
  });

  it.each([
    ['a run faster than the easy bound', { ...easy, movingTimeS: 3290 }],
    ['a run shorter than 2 km', { distanceM: 1999, movingTimeS: 700 }],
    ['a run without distance', { distanceM: 0, movingTimeS: 1800 }],
    ['a test run', { ...easy, name: '30min test' }],
    ['a ride', { ...easy, sport: 'ride' as const }],
    ['a run before the range', { ...easy, startLocal: '2024-04-30T23:59:00' }],
    ['a run after the range', { ...easy, startLocal: '2024-06-01T00:00:00' }],
  ])('leaves out %s', (_, fields) => {
    const run = runOn('2024-05-10', fields);
    const metrics = new Map([[run.id, makeMetrics({ hrHist: hist })]]);
    expect(easyRunIntensity([run], metrics, tests, 330, '2024-05-01', '2024-05-31')).toEqual({
      runs: 0,
      seconds: 0,
      aboveS: 0,
      share: 0,
    });
  });

  it('counts the range ends and skips runs without a histogram, heart rate or test', () => {
    const runs = [
      runOn('2024-05-01', { id: 'first-day', ...easy }),
      runOn('2024-05-31', { id: 'last-day', ...easy }),
      runOn('2024-05-10', { id: 'no-hist', ...easy }),
      runOn('2024-05-11', { id: 'empty-hist', ...easy }),
      runOn('2024-05-12', { id: 'unmeasured', ...easy }),
    ];
    const metrics = new Map<string, ActivityMetrics>([
      ['first-day', makeMetrics({ hrHist: hist })],
      ['last-day', makeMetrics({ hrHist: hist })],
      ['no-hist', makeMetrics()],
      ['empty-hist', makeMetrics({ hrHist: { from: 140, s: [0] } })],
    ]);
    expect(easyRunIntensity(runs, metrics, tests, 330, '2024-05-01', '2024-05-31').runs).toBe(2);
    expect(easyRunIntensity(runs, metrics, [], 330, '2024-05-01', '2024-05-31').runs).toBe(0);
  });
});

describe('hrZoneTotals', () => {
  const runs = [
    runOn('2024-04-20', { id: 'april' }),
    runOn('2024-05-10', { id: 'may' }),
    runOn('2024-05-11', { id: 'no-hist' }),
    runOn('2024-05-12', { id: 'ride', sport: 'ride' }),
    runOn('2024-06-01', { id: 'june' }),
  ];
  const metrics = new Map<string, ActivityMetrics>([
    ['april', makeMetrics({ hrHist: hist })],
    ['may', makeMetrics({ hrHist: hist })],
    ['no-hist', makeMetrics()],
    ['ride', makeMetrics({ hrHist: hist })],
    ['june', makeMetrics({ hrHist: hist })],
  ]);

  it('adds the runs of the range per zone, each with the LTHR in force on its date', () => {
    const tests = [test('2024-04-01', 170), test('2024-05-01', 160)];
    expect(hrZoneTotals(runs, metrics, tests, '2024-04-20', '2024-05-31')).toEqual({
      seconds: { Z1: 600, Z2: 900, Z3: 300, Z4: 0, Z5a: 0, Z5b: 0, Z5c: 0 },
      runs: 2,
      missing: 1,
    });
  });

  it('counts every run as missing without any test', () => {
    expect(hrZoneTotals(runs, metrics, [], '2024-04-20', '2024-05-31')).toEqual({
      seconds: { Z1: 0, Z2: 0, Z3: 0, Z4: 0, Z5a: 0, Z5b: 0, Z5c: 0 },
      runs: 0,
      missing: 3,
    });
  });
});
