/**
 * The bands of normal values drawn behind the health charts: a personal band from the athlete's own
 * recent spread, Garmin's balanced HRV range carried forward, the sleep need, and a 7-day rolling mean.
 *
 * @example
 *   personalBand(Array(10).fill(50)).lower[10] === 49.3 // a constant series still gets ±0.75
 */
import { roundTo } from '../numbers/rounding';
import type { DailyHealth } from '../types';

export interface HealthBand {
  lower: (number | null)[];
  upper: (number | null)[];
}

/** The band of the sleep chart, in hours. */
export const sleepNeedHours: readonly [number, number] = [7, 9];

// A spread floor keeps a very steady series from drawing a band too narrow to be of use.
const minSpread = 0.5;

function presentValues(values: readonly (number | null)[]): number[] {
  return values.filter((value): value is number => value !== null && Number.isFinite(value));
}

function meanAndSpread(values: readonly number[]): { mean: number; spread: number } {
  const mean = values.reduce((sum, v) => sum + v, 0) / values.length;
  const variance = values.reduce((sum, v) => sum + (v - mean) ** 2, 0) / values.length;
  return { mean, spread: Math.max(Math.sqrt(variance), minSpread) };
}

/** Each day's band from the values of the days before it, the day itself left out. */
export function personalBand(values: readonly (number | null)[], window = 30, width = 1.5, minimum = 10): HealthBand {
  const lower: (number | null)[] = [];
  const upper: (number | null)[] = [];
  values.forEach((_, i) => {
    const before = presentValues(values.slice(Math.max(0, i - window), i));
    if (before.length < minimum) {
      lower.push(null);
      upper.push(null);
      return;
    }
    const { mean, spread } = meanAndSpread(before);
    lower.push(roundTo(mean - width * spread, 1));
    upper.push(roundTo(mean + width * spread, 1));
  });
  return { lower, upper };
}

export function hrvBaselineBand(days: readonly DailyHealth[]): HealthBand {
  let low: number | null = null;
  let high: number | null = null;
  const band: HealthBand = { lower: [], upper: [] };
  for (const day of days) {
    if (day.hrvLow !== null && day.hrvHigh !== null) {
      low = day.hrvLow;
      high = day.hrvHigh;
    }
    band.lower.push(low);
    band.upper.push(high);
  }
  return band;
}

export function rollingAverage(values: readonly (number | null)[], window = 7): (number | null)[] {
  return values.map((_, i) => {
    const present = presentValues(values.slice(Math.max(0, i - window + 1), i + 1));
    return present.length === 0 ? null : roundTo(present.reduce((sum, v) => sum + v, 0) / present.length, 2);
  });
}
