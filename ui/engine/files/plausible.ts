/**
 * Bounds of what a person on foot or on a bicycle can record: a FIT value beyond them was never measured
 * but made by damaged bytes or a broken device (1.29e9 m of climb, 4,755 m/s). A sample's value beyond
 * its bound is left out like a missing one; a device total beyond its bound makes the file unreadable.
 *
 * @example
 *   plausibleOrNull('speedMps', 4755) === null
 *   implausibleTotal({ ...totals, ascentM: 1.29e9 }) === 'total ascent 1290000000 m'
 */
import type { FileTotals } from './types';
import { finiteOrNull } from './types';

/** Lowest and highest value of each measure; the fastest bicycle behind a pace car stays under 84 m/s. */
export const plausibleRanges = {
  speedMps: [0, 100],
  hr: [0, 300],
  cadence: [0, 300],
  power: [0, 3000],
  altitudeM: [-1000, 10_000],
  distanceM: [0, 10_000_000],
  timeS: [0, 30 * 86_400],
  ascentM: [0, 100_000],
} as const satisfies Record<string, readonly [number, number]>;

export type Measure = keyof typeof plausibleRanges;

export function isPlausible(measure: Measure, value: number): boolean {
  const [low, high] = plausibleRanges[measure];
  return value >= low && value <= high;
}

/** A finite value within its measure's bounds, else null. */
export function plausibleOrNull(measure: Measure, value: unknown): number | null {
  const number = finiteOrNull(value);
  return number !== null && isPlausible(measure, number) ? number : null;
}

const totalChecks: readonly [keyof FileTotals, Measure, string, string][] = [
  ['distanceM', 'distanceM', 'total distance', 'm'],
  ['timerS', 'timeS', 'timer time', 's'],
  ['elapsedS', 'timeS', 'elapsed time', 's'],
  ['ascentM', 'ascentM', 'total ascent', 'm'],
  ['avgHr', 'hr', 'average heart rate', 'bpm'],
  ['maxHr', 'hr', 'maximum heart rate', 'bpm'],
  ['avgCadence', 'cadence', 'average cadence', 'per minute'],
];

/** What in the device's totals no person or bicycle produces, as a short text, or null when all is plausible. */
export function implausibleTotal(totals: FileTotals): string | null {
  for (const [key, measure, name, unit] of totalChecks) {
    const value = totals[key];
    if (value !== null && !isPlausible(measure, value)) return `${name} ${value} ${unit}`;
  }
  const { distanceM, timerS } = totals;
  if (distanceM !== null && timerS !== null && timerS > 0 && !isPlausible('speedMps', distanceM / timerS)) {
    return `average speed ${Math.round(distanceM / timerS)} m/s`;
  }
  return null;
}
