import { describe, expect, it } from 'vitest';
import { computeActivityMetrics } from './activityMetrics';
import { parsedRun, point, runRecords, type Segment } from './fixtures';
import { fadePct, isSteady, minuteSpeeds } from './pacing';
import { distanceSeries } from './series';

const metricsOf = (segments: Segment[]) => computeActivityMetrics(parsedRun(runRecords(segments)));

describe('steadiness', () => {
  it('measures the speed of every whole minute', () => {
    const series = distanceSeries([point(0, 0), point(30, 90), point(61, 200), point(125, 400)]);
    // Boundary 60 → first sample at or after it is t 61; boundary 120 → t 125.
    expect(minuteSpeeds(series)).toEqual([200 / 61, 200 / 64]);
  });

  it.each([
    ['20 even minutes', [{ seconds: 1200, speed: 3 }], true],
    ['19 even minutes', [{ seconds: 1199, speed: 3 }], false],
    ['alternating 2 and 4 m/s minutes', Array.from({ length: 30 }, (_, i) => ({ seconds: 60, speed: i % 2 ? 2 : 4 })), false],
    ['slow minutes left out', [{ seconds: 1200, speed: 3 }, { seconds: 600, speed: 0.8 }], true],
  ])('%s: steady %s', (_name, segments, steady) => {
    expect(isSteady(distanceSeries(runRecords(segments)))).toBe(steady);
  });
});

describe('decoupling', () => {
  it('compares speed per beat of the two halves after the first 10 minutes', () => {
    // After minute 10 the samples run from t 600 to 4200: halves split at t 2400.
    const metrics = metricsOf([
      { seconds: 2400, speed: 3, hr: 140 },
      { seconds: 1800, speed: 3, hr: 147 },
    ]);
    expect(metrics.steady).toBe(true);
    // first = 3/140, second = 3/147: 1 − 140/147 = 4.76 %
    expect(metrics.decouplingPct).toBe(4.8);
  });

  it('is never computed for a 59-minute run, however steady', () => {
    expect(metricsOf([{ seconds: 3540, speed: 3, hr: 150 }])).toMatchObject({ steady: true, decouplingPct: null });
  });
});

describe('fade', () => {
  it('is −10 % for a 21 km run that slows from 3.5 to 3.15 m/s over its last 7 km', () => {
    const series = distanceSeries([point(0, 0), point(4000, 14000), point(4000 + 7000 / 3.15, 21000)]);
    expect(fadePct(series, 21000)).toBe(-10);
  });

  it('is computed only from 20 km on', () => {
    expect(metricsOf([{ seconds: 6000, speed: 3.3 }]).fadePct).toBeNull();
    expect(metricsOf([{ seconds: 6061, speed: 3.3 }]).fadePct).toBe(0);
  });
});
