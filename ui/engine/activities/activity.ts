/**
 * The page's activity record, built from a stored `ActivityRow`, and the plausibility rule that keeps
 * broken recordings (a GPS glitch at 40 m/s, a watch left running for a day) out of loads and totals.
 *
 * @example
 *   activityFromRow(row).sport === 'run' // for sport_type "TrailRun"
 *   isImplausible({ ...run, avgSpeedMps: 7.5 }) === true
 */
import { plausibleRanges } from '../files/plausible';
import type { ActivityRow } from '../types';

export type Sport = 'run' | 'ride' | 'swim' | 'strength' | 'other';

/** Where an activity's relative effort came from. */
export type EffortSource = 'strava' | 'garmin' | 'hr';

export interface Activity {
  id: string;
  /** Local date-time text: "2026-11-04T07:30:00". */
  startLocal: string;
  sport: Sport;
  /** The stored sport type as it came. */
  sourceSportType: string;
  name: string;
  distanceM: number;
  movingTimeS: number;
  elapsedTimeS: number;
  elevationGainM: number;
  avgSpeedMps: number | null;
  relativeEffort: number | null;
  effortSource?: EffortSource;
  isCommute: boolean;
  isTrainer: boolean;
  trainingLoad: number | null;
  avgHr: number | null;
  maxHr: number | null;
  hrZonesS: number[] | null;
  source?: string;
}

export const stravaSportMap: Readonly<Record<string, Sport>> = {
  Run: 'run',
  TrailRun: 'run',
  VirtualRun: 'run',
  Ride: 'ride',
  VirtualRide: 'ride',
  MountainBikeRide: 'ride',
  GravelRide: 'ride',
  Velomobile: 'ride',
  Swim: 'swim',
  WeightTraining: 'strength',
  Workout: 'strength',
  Crossfit: 'strength',
  HighIntensityIntervalTraining: 'strength',
  HIIT: 'strength',
};

/** Highest plausible average speed in m/s by stored sport type; other types have no limit. */
export const speedLimitsMps: ReadonlyMap<string, number> = new Map([
  ['Run', 7],
  ['TrailRun', 7],
  ['Walk', 4],
  ['Hike', 4],
  ['Rowing', 6],
  ['Kayaking', 6],
  ['Canoeing', 6],
  ['Swim', 3],
  ['Ride', 20],
  ['MountainBikeRide', 20],
  ['GravelRide', 20],
]);

export const maxMovingTimeS = 16 * 3600;

export function sportOf(sportType: string): Sport {
  return Object.hasOwn(stravaSportMap, sportType) ? stravaSportMap[sportType] : 'other';
}

export function activityFromRow(row: ActivityRow): Activity {
  return buildActivity(row, (text) => text);
}

/**
 * Builds the activities of stored rows, to be kept for the whole session, one row at a time. Each parsed row
 * holds its own copy of every text, and ten years repeat a few of them thousands of times (sport types,
 * names such as "Morning run", sources): the activities one builder builds share one copy of each instead.
 */
export function activityBuilder(): (row: ActivityRow) => Activity {
  const kept = new Map<string, string>();
  const shared = (text: string) => {
    const found = kept.get(text);
    if (found !== undefined) return found;
    kept.set(text, text);
    return text;
  };
  return (row) => buildActivity(row, shared);
}

function buildActivity(row: ActivityRow, shared: (text: string) => string): Activity {
  const activity: Activity = {
    id: row.id,
    startLocal: row.start_local,
    sport: sportOf(row.sport_type),
    sourceSportType: shared(row.sport_type),
    name: shared(row.name),
    distanceM: row.distance_m ?? 0,
    movingTimeS: row.moving_time_s ?? 0,
    elapsedTimeS: row.elapsed_time_s ?? row.moving_time_s ?? 0,
    elevationGainM: row.elevation_gain_m ?? 0,
    avgSpeedMps: row.avg_speed_mps ?? null,
    relativeEffort: row.relative_effort ?? null,
    isCommute: row.is_commute === true,
    isTrainer: row.is_trainer === true,
    trainingLoad: row.training_load ?? null,
    avgHr: heartRate(row.avg_hr),
    maxHr: heartRate(row.max_hr),
    hrZonesS: row.hr_zones_s ?? null,
  };
  if (activity.relativeEffort !== null) activity.effortSource = 'strava';
  if (row.source != null) activity.source = shared(row.source);
  return activity;
}

// A heart rate of 0 is a strap that sent nothing, not a reading; Garmin rows stored before the sync knew
// that still hold it.
function heartRate(bpm: number | null | undefined): number | null {
  return bpm === 0 || bpm === undefined ? null : bpm;
}

type Bounds = readonly [number, number];

function outside(value: number | null, [low, high]: Bounds): boolean {
  return typeof value === 'number' && !(value >= low && value <= high);
}

// A value outside the store's bounds (below zero, an effort of a million) was never measured; the store
// refuses it now, but one such row from an older store would turn the load model absurd for months. Every
// pass over the activities asks this of each of them: each value is named, as a lookup by a key that
// changes from one value to the next is many times slower in the script engine.
function hasValueOutsideBounds(activity: Activity): boolean {
  const bounds = plausibleRanges;
  return (
    outside(activity.distanceM, bounds.distanceM) ||
    outside(activity.movingTimeS, bounds.timeS) ||
    outside(activity.elapsedTimeS, bounds.timeS) ||
    outside(activity.elevationGainM, bounds.ascentM) ||
    outside(activity.avgSpeedMps, bounds.speedMps) ||
    outside(activity.relativeEffort, bounds.effort) ||
    outside(activity.trainingLoad, bounds.trainingLoad) ||
    outside(activity.avgHr, bounds.hr) ||
    outside(activity.maxHr, bounds.hr) ||
    (activity.hrZonesS !== null && activity.hrZonesS.some((seconds) => outside(seconds, bounds.timeS)))
  );
}

export function isImplausible(activity: Activity): boolean {
  const limit = speedLimitsMps.get(activity.sourceSportType);
  const tooFast = limit !== undefined && activity.avgSpeedMps !== null && activity.avgSpeedMps > limit;
  return tooFast || activity.movingTimeS > maxMovingTimeS || hasValueOutsideBounds(activity);
}
