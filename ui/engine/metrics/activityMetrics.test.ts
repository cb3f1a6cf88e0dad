import { describe, expect, it } from 'vitest';
import { computeActivityMetrics } from './activityMetrics';
import { parsedRun, point, runRecords } from './fixtures';

const metricsOf = (records: ReturnType<typeof runRecords>) => computeActivityMetrics(parsedRun(records));

describe('computeActivityMetrics', () => {
  it('gives zeros, empty lists and nulls for a file without distance samples', () => {
    const records = [point(0, null, 120), point(1, null, 121), point(2, null, 122)];
    expect(metricsOf(records)).toEqual({
      version: 2,
      durationS: 0,
      distanceM: 0,
      bestDistances: [],
      bestDurations: [],
      decouplingPct: null,
      steady: false,
      fadePct: null,
      hrHist: null,
      hrMax5s: null,
      best30: null,
    });
  });

  it('finds the fast middle of a run for best distances and best durations', () => {
    // 10 min at 3 m/s, 5 min at 5 m/s, 10 min at 3 m/s: 5,100 m in 1,500 s.
    const metrics = metricsOf(runRecords([{ seconds: 600, speed: 3, hr: 140 }, { seconds: 300, speed: 5, hr: 170 }, { seconds: 600, speed: 3, hr: 150 }]));
    expect(metrics.durationS).toBe(1500);
    expect(metrics.distanceM).toBe(5100);
    expect(metrics.bestDistances.map((b) => [b.distanceM, b.timeS])).toEqual([[1000, 200], [3000, 800], [5000, 1500 - 100 / 3]]);
    expect(metrics.bestDurations).toEqual([
      // The earliest of equal windows wins: it starts on the last easy sample.
      { durationS: 180, distanceM: 900, avgHr: (140 + 180 * 170) / 181 },
      { durationS: 720, distanceM: 2760, avgHr: (421 * 140 + 300 * 170) / 721 },
      { durationS: 1200, distanceM: 4200, avgHr: expect.any(Number) },
    ]);
  });

  it.each([
    [4950, [1000, 3000]],
    [5000, [1000, 3000, 5000]],
  ])('a %i m run has best distances for %j', (metres, distances) => {
    const metrics = metricsOf(runRecords([{ seconds: metres / 2.5, speed: 2.5 }]));
    expect(metrics.bestDistances.map((b) => b.distanceM)).toEqual(distances);
  });

  it('takes the overshoot of the first step off the time', () => {
    // Samples every 10 s at 3 m/s: 1,000 m lies a third of the way into a 30 m step.
    const metrics = metricsOf(runRecords([{ seconds: 600, speed: 3 }], 10));
    expect(metrics.bestDistances[0].timeS).toBeCloseTo(1000 / 3, 9);
  });

  it('drops samples whose distance goes backwards or whose time does not advance', () => {
    const records = [point(0, 0), point(1, 5), point(2, 4), point(2, 9), point(3, 10)];
    expect(metricsOf(records)).toMatchObject({ durationS: 3, distanceM: 10 });
  });

  it.each([
    [177, [180]],
    [176, []],
  ])('a window of %i s counts for the 180 s best: %j', (span, durations) => {
    const records = [point(0, 0), point(span, 600), point(400, 1000)];
    expect(metricsOf(records).bestDurations.map((b) => b.durationS)).toEqual(durations);
  });
});
