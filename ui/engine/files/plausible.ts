/**
 * Bounds of what a person on foot or on a bicycle can record: a FIT value beyond them was never measured
 * but made by damaged bytes or a broken device (1.29e9 m of climb, 4,755 m/s). A sample's value beyond
 * its bound is left out like a missing one; a device total beyond its bound makes the file unreadable.
 *
 * @example
 *   plausibleOrNull('speedMps', 4755) === null
 *   implausibleTotal({ ...totals, ascentM: 1.29e9 }) === 'total ascent 1290000000 m'
 *   implausibleSummary({ ...summary, movingTimeS: -447940370 }) === 'moving time −447940370 s is outside 0 – 2592000 s'
 *   implausibleRow({ ...row, relative_effort: 1e6 }) === 'relative effort 1000000 is outside 0 – 60000'
 */
import { isoToDmy } from '../dates/dateInput';
import { firstStoredDate, isStoredStart, lastStoredDate } from '../dates/storedDates';
import { withMinus } from '../numbers/shown';
import type { ActivityRow } from '../types';
import type { FileSummary, FileTotals, TrackPoint } from './types';
import { finiteOrNull } from './types';

/**
 * Lowest and highest value of each measure; the fastest bicycle behind a pace car stays under 84 m/s, no
 * human heart beats 250 times a minute, and a multi-day ultra event recorded as one activity stays well
 * inside the distance, time and climb, and inside the effort, load and calories of a hard day of racing
 * for each of its 30 days. The native store refuses an activity row beyond the same bounds
 * (src/db/activities.h; a test holds them equal).
 */
export const plausibleRanges = {
  speedMps: [0, 100],
  hr: [0, 250],
  cadence: [0, 300],
  power: [0, 3000],
  altitudeM: [-1000, 10_000],
  distanceM: [0, 10_000_000],
  timeS: [0, 30 * 86_400],
  ascentM: [0, 100_000],
  effort: [0, 2_000 * 30],
  trainingLoad: [0, 6_000 * 30],
  calories: [0, 20_000 * 30],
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

/**
 * A sample of a text format (GPX, TCX), which carries any number it is given, with every value beyond what a
 * person can record left out like a missing one, as a FIT sample's is: one reading of 1e9 m must not make
 * the whole run's climb unreadable.
 */
export function boundedSample(point: TrackPoint): TrackPoint {
  return {
    ...point,
    speedMps: plausibleOrNull('speedMps', point.speedMps),
    hr: plausibleOrNull('hr', point.hr),
    altitudeM: plausibleOrNull('altitudeM', point.altitudeM),
    cadence: plausibleOrNull('cadence', point.cadence),
    power: plausibleOrNull('power', point.power),
  };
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

/** "calories −5 is outside 0 – 600000", "distance −5 m is outside 0 – 10000000 m": as the native store words it. */
function outsideText(name: string, value: number, measure: Measure, unit: string): string {
  const [low, high] = plausibleRanges[measure];
  const withUnit = (number: number) => (unit === '' ? shown(number) : `${shown(number)} ${unit}`);
  return `${name} ${withUnit(value)} is outside ${shown(low)} – ${withUnit(high)}`;
}

function firstOutside<T>(values: T, checks: readonly (readonly [keyof T, Measure, string, string])[]): string | null {
  for (const [key, measure, name, unit] of checks) {
    const value = values[key];
    if (typeof value === 'number' && !isPlausible(measure, value)) return outsideText(name, value, measure, unit);
  }
  return null;
}

/**
 * The first value of a file's summary that no recorded activity holds, as the native store words it, or
 * null when all are possible. A file cut short decodes as far as it goes, and damaged bytes before the cut
 * can make any of them.
 */
export function implausibleSummary(summary: FileSummary): string | null {
  return outsideStoredStart(summary.startLocal) ?? firstOutside(summary, summaryChecks);
}

// The store keeps no other days: sent on, the row would come back refused under its id alone.
function outsideStoredStart(startLocal: string): string | null {
  const day = isoToDmy(startLocal.slice(0, 10)) || startLocal;
  if (isStoredStart(startLocal)) return null;
  return `start ${day} is outside ${isoToDmy(firstStoredDate)} – ${isoToDmy(lastStoredDate)}`;
}

type RowValues = Partial<ActivityRow>;

const rowChecks: readonly (readonly [keyof RowValues, Measure, string, string])[] = [
  ['distance_m', 'distanceM', 'distance', 'm'],
  ['moving_time_s', 'timeS', 'moving time', 's'],
  ['elapsed_time_s', 'timeS', 'elapsed time', 's'],
  ['elevation_gain_m', 'ascentM', 'elevation gain', 'm'],
  ['avg_speed_mps', 'speedMps', 'average speed', 'm/s'],
];

const rowEffortChecks: readonly (readonly [keyof RowValues, Measure, string, string])[] = [
  ['max_speed_mps', 'speedMps', 'maximum speed', 'm/s'],
  ['avg_cadence', 'cadence', 'average cadence', 'per minute'],
  ['relative_effort', 'effort', 'relative effort', ''],
  ['training_load', 'trainingLoad', 'training load', ''],
  ['avg_hr', 'hr', 'average heart rate', 'bpm'],
  ['max_hr', 'hr', 'maximum heart rate', 'bpm'],
  ['calories', 'calories', 'calories', ''],
];

/**
 * The first value of an activity row that no recorded activity holds, in the native store's order and
 * words, or null when the store takes the row: the page refuses such a row itself, naming where it came
 * from, rather than sending it to be refused by its id.
 */
export function implausibleRow(row: RowValues): string | null {
  const { distance_m: distance, moving_time_s: moving } = row;
  const speed = typeof distance === 'number' && typeof moving === 'number' && moving > 0 ? distance / moving : null;
  return (
    (typeof row.start_local === 'string' ? outsideStoredStart(row.start_local) : null) ??
    firstOutside(row, rowChecks) ??
    (speed === null || isPlausible('speedMps', speed) ? null : outsideText('average speed', speed, 'speedMps', 'm/s')) ??
    firstOutside(row, rowEffortChecks)
  );
}
