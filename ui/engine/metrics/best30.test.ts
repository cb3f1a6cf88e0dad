import { describe, expect, it } from 'vitest';
import { computeActivityMetrics } from './activityMetrics';
import { best30Minutes } from './best30';
import { parsedRun, runRecords } from './fixtures';
import { distanceSeries } from './series';

describe('best 30 minutes', () => {
  it('finds the fastest half hour and the heart rate of its last 20 minutes', () => {
    // 10 easy minutes, 30 hard minutes (hr 160 for 10 min, then 170), 10 easy minutes.
    const records = runRecords([
      { seconds: 600, speed: 3, hr: 140 },
      { seconds: 600, speed: 4, hr: 160 },
      { seconds: 1200, speed: 4, hr: 170 },
      { seconds: 600, speed: 3, hr: 140 },
    ]);
    // One of the 1,201 samples (t = 1200) still shows 160: 169.99 rounds to 170.
    expect(best30Minutes(distanceSeries(records))).toEqual({ startS: 600, distanceM: 7200, hrLast20: 170 });
  });

  it('has no heart rate with 300 or fewer samples in minutes 10 to 30', () => {
    const records = runRecords([{ seconds: 1800, speed: 3, hr: 150 }], 5);
    expect(best30Minutes(distanceSeries(records))).toEqual({ startS: 0, distanceM: 5400, hrLast20: null });
  });

  it('is not computed for a run of 29:50', () => {
    expect(computeActivityMetrics(parsedRun(runRecords([{ seconds: 1790, speed: 3, hr: 150 }]))).best30).toBeNull();
  });
});
