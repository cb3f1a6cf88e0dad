import { describe, expect, it } from 'vitest';
import { hrHistogram, maxHr5s } from './heartRate';
import { distanceSeries } from './series';
import { point, runRecords } from './fixtures';

describe('hrHistogram', () => {
  it('weights each sample by the time to the next, at most 5 s, and leaves out implausible rates', () => {
    const series = distanceSeries([
      point(0, 0, 150.4),
      point(1, 3, 152),
      point(31, 100, 39),
      point(32, 103, 231),
      point(33, 106, 150.6),
      point(36, 110, 151),
      point(37, 113, 200),
    ]);
    // 150.4 → 150 for 1 s; 152 for 5 s of a 30 s gap; 150.6 → 151 for 3 s and 151 for 1 s; the last sample has no weight.
    expect(hrHistogram(series)).toEqual({ from: 150, s: [1, 4, 5] });
  });

  it('is null without a plausible heart rate', () => {
    expect(hrHistogram(distanceSeries(runRecords([{ seconds: 60, speed: 3 }])))).toBeNull();
  });
});

describe('maxHr5s', () => {
  it('takes the highest mean over about 5 seconds', () => {
    const records = runRecords([{ seconds: 100, speed: 3, hr: 150 }, { seconds: 3, speed: 3, hr: 180 }, { seconds: 100, speed: 3, hr: 150 }]);
    expect(maxHr5s(distanceSeries(records))).toBe(165);
  });

  it('needs three samples spanning 2 s and ignores implausible rates', () => {
    expect(maxHr5s(distanceSeries([point(0, 0, 150), point(3, 9, 150), point(6, 18, 150)]))).toBeNull();
    expect(maxHr5s(distanceSeries([point(0, 0, 231), point(1, 3, 231), point(2, 6, 231)]))).toBeNull();
    expect(maxHr5s(distanceSeries([point(0, 0, 150), point(1, 3, 152), point(2, 6, 153)]))).toBe(152);
  });
});
