/**
 * What a day's health measures can be. A stored value beyond them is a damaged one (a resting heart rate of
 * 500, a night of 1e9 s), read as missing before any figure uses it: the native store leaves such values
 * out as Garmin sends them (src/garmin/health.h; a test holds the bounds equal), and this holds rows an
 * older store kept to the same bounds.
 *
 * @example
 *   boundedHealthDay({ ...day, restingHr: 500 }).restingHr === null
 */
import type { DailyHealth } from '../types';

export const healthBounds = {
  restingHr: [20, 250],
  hrv: [1, 500],
  sleepS: [1, 86_400],
  /** Sleep score, Body Battery and stress level: Garmin's 0–100 scale. */
  score: [0, 100],
} as const satisfies Record<string, readonly [number, number]>;

type Bound = keyof typeof healthBounds;

const measures: readonly (readonly [keyof DailyHealth, Bound])[] = [
  ['restingHr', 'restingHr'],
  ['hrvNight', 'hrv'],
  ['hrvWeekly', 'hrv'],
  ['hrvLow', 'hrv'],
  ['hrvHigh', 'hrv'],
  ['sleepS', 'sleepS'],
  ['sleepScore', 'score'],
  ['bodyBatteryMax', 'score'],
  ['bodyBatteryMin', 'score'],
  ['stressAvg', 'score'],
];

const outside = (value: unknown, [low, high]: readonly [number, number]) => typeof value === 'number' && !(value >= low && value <= high);

/** The day with every value beyond its bound taken as missing; a sound day comes back as the same object. */
export function boundedHealthDay(day: DailyHealth): DailyHealth {
  if (!measures.some(([field, bound]) => outside(day[field], healthBounds[bound]))) return day;
  const bounded: DailyHealth = { ...day };
  for (const [field, bound] of measures) {
    if (outside(day[field], healthBounds[bound])) Object.assign(bounded, { [field]: null });
  }
  return bounded;
}
