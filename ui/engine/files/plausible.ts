/**
 * Bounds of what a person on foot or on a bicycle can record: a FIT value beyond them was never measured
 * but made by damaged bytes or a broken device (1.29e9 m of climb, 4,755 m/s). A sample's value beyond
 * its bound is left out like a missing one; a device total beyond its bound makes the file unreadable.
 *
 * @example
 *   plausibleOrNull('speedMps', 4755) === null
 *   implausibleTotal({ ...totals, ascentM: 1.29e9 }) === 'total ascent 1290000000 m'
 *   implausibleSummary({ ...summary, movingTimeS: -447940370 }) === 'moving time −447940370 s is outside 0 – 2592000 s'
 */
import { withMinus } from '../numbers/shown';
import type { FileSummary, FileTotals } from './types';
import { finiteOrNull } from './types';

/**
 * Lowest and highest value of each measure; the fastest bicycle behind a pace car stays under 84 m/s, and a
 * multi-day ultra event recorded as one activity stays well inside the distance, time and climb. The
 * native store refuses an activity row beyond the same bounds (src/db/activities.h; a test holds them equal).
 */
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

const summaryChecks: readonly [keyof FileSummary, Measure, string, string][] = [
  ['distanceM', 'distanceM', 'distance', 'm'],
  ['movingTimeS', 'timeS', 'moving time', 's'],
  ['elapsedTimeS', 'timeS', 'elapsed time', 's'],
  ['elevationGainM', 'ascentM', 'elevation gain', 'm'],
  ['avgSpeedMps', 'speedMps', 'average speed', 'm/s'],
];

const shown = (value: number) => withMinus(String(Number(value.toPrecision(10))));

/**
 * The first value of a file's summary that no recorded activity holds, as the native store words it, or
 * null when all are possible. A file cut short decodes as far as it goes, and damaged bytes before the cut
 * can make any of them.
 */
export function implausibleSummary(summary: FileSummary): string | null {
  for (const [key, measure, name, unit] of summaryChecks) {
    const value = summary[key];
    if (typeof value !== 'number' || isPlausible(measure, value)) continue;
    const [low, high] = plausibleRanges[measure];
    return `${name} ${shown(value)} ${unit} is outside ${shown(low)} – ${shown(high)} ${unit}`;
  }
  return null;
}
