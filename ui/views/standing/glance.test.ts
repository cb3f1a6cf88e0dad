import { describe, expect, it } from 'vitest';
import { glanceEstimate, rangeText } from './glance';
import type { ShapeResult } from './useShape';

describe('rangeText', () => {
  it.each([
    ['39:12', '39:40', '39:12–39:40'],
    ['39:40', '39:40', '39:40'],
  ])('%s and %s read %s', (lo, hi, text) => {
    expect(rangeText(lo, hi)).toBe(text);
  });
});

describe('glanceEstimate', () => {
  const tenK = (seconds: number) => ({ preds: [null, { vdotS: seconds, adjustedS: seconds }] }) as unknown as ShapeResult;
  const goal = { label: 'Sub 40', targetTimeS: 2400, raceName: '10K', date: '2027-04-18', distanceM: 10_000 };

  it.each([
    [2380, null],
    [2400.4, null],
    [2415, '15 s'],
    [2470, '1:10'],
  ])('a likely %s s against a 40:00 goal has %s to find', (likely, text) => {
    const estimate = glanceEstimate(tenK(likely), goal);
    expect(estimate.range).toEqual({ lo: estimate.range?.hi, hi: estimate.range?.lo, likely: estimate.range?.likely });
    expect(estimate.gap).toEqual({ onTrack: text === null, text });
  });
});
