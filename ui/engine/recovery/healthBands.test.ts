import { describe, expect, it } from 'vitest';
import type { DailyHealth } from '../types';
import { hrvBaselineBand, personalBand, rollingAverage } from './healthBands';

describe('personalBand', () => {
  it('needs 10 values among the 30 before a day, the day itself left out', () => {
    const values = [50, 50, 50, 50, 50, 50, 50, 50, 50, null, 50, 99];
    const band = personalBand(values);
    expect(band.lower.slice(0, 11)).toEqual(Array(11).fill(null));
    // A constant series gets the spread floor: 50 ± 1.5 × 0.5.
    expect([band.lower[11], band.upper[11]]).toEqual([49.3, 50.8]);
  });

  it('uses the population spread over at most the window, rounded to 0.1', () => {
    const values = [10, 20, 10, 20, 10];
    // Window 4, minimum 4: mean 15, population spread 5.
    expect(personalBand(values, 4, 1.5, 4).lower).toEqual([null, null, null, null, 7.5]);
    expect(personalBand([100, 10, 20, 10, 20, 0], 4, 2, 4).upper).toEqual([null, null, null, null, 110.5, 25]);
  });
});

describe('hrvBaselineBand', () => {
  const day = (hrvLow: number | null, hrvHigh: number | null) => ({ hrvLow, hrvHigh }) as DailyHealth;

  it('carries the last full Garmin range forward and is null before the first', () => {
    const band = hrvBaselineBand([day(null, null), day(40, null), day(40, 60), day(null, null), day(42, 58)]);
    expect(band).toEqual({ lower: [null, null, 40, 40, 42], upper: [null, null, 60, 60, 58] });
  });
});

describe('rollingAverage', () => {
  it('averages the present values of a day and the 6 before it, rounded to 0.01', () => {
    expect(rollingAverage([null, 1, 2, null, 2, 2, 2, 2, 2])).toEqual([null, 1, 1.5, 1.5, 1.67, 1.75, 1.8, 1.83, 2]);
  });
});
