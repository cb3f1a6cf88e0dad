/**
 * Activity rows built for the import: from a Strava CSV row (its values win; the file fills gaps and gives
 * the true local start), or from a single file's summary alone.
 */
import type { ImportRow } from '../commands/commandTypes';
import type { FileSummary } from '../files/types';
import { localTimestamp } from '../files/localTime';
import { roundHalfUp } from '../numbers/rounding';
import type { StravaCsvRow } from './stravaCsv';

const isVirtual = (sportType: string) => sportType.startsWith('Virtual');

/**
 * One damaged value must not cost the whole batch it travels in: a number JSON cannot carry (NaN, an
 * infinity, as the mean of huge samples gives) is left out of its row, and so is a heart rate of 0 or
 * less (a strap that sent nothing); the rest of the row is stored as it is. A value beyond the store's
 * bounds is left in: the import refuses the row and names it (implausibleRow).
 */
function withSoundValues(row: ImportRow): ImportRow {
  const sound: Record<string, unknown> = { ...row };
  for (const [key, value] of Object.entries(sound)) {
    if (typeof value === 'number' && !Number.isFinite(value)) sound[key] = null;
  }
  for (const key of ['avg_hr', 'max_hr']) {
    const bpm = sound[key];
    if (typeof bpm === 'number' && bpm <= 0) sound[key] = null;
  }
  return sound as unknown as ImportRow;
}

export function stravaRowFromCsv(row: StravaCsvRow, summary?: FileSummary | null): ImportRow | null {
  const startLocal = summary?.startLocal ?? (row.start ? localTimestamp(row.start) : null);
  if (startLocal === null) return null;
  const distance = row.distanceM ?? summary?.distanceM ?? null;
  const moving = row.movingS ?? summary?.movingTimeS ?? row.elapsedS ?? null;
  return withSoundValues({
    id: `strava:${row.activityId}`,
    start_local: startLocal,
    sport_type: row.sportType,
    name: row.name,
    distance_m: distance,
    moving_time_s: moving,
    elapsed_time_s: row.elapsedS ?? summary?.elapsedTimeS ?? moving,
    elevation_gain_m: row.elevationGainM ?? summary?.elevationGainM ?? null,
    avg_speed_mps: row.avgSpeedMps ?? (distance !== null && moving ? distance / moving : null),
    max_speed_mps: null,
    avg_cadence: row.avgCadence ?? summary?.avgCadence ?? null,
    relative_effort: row.relativeEffort,
    calories: row.calories,
    is_commute: row.commute,
    is_trainer: isVirtual(row.sportType),
    avg_hr: row.avgHr ?? summary?.avgHr ?? null,
    max_hr: row.maxHr ?? summary?.maxHr ?? null,
    source: 'strava-export',
  });
}

/** The same file gives the same id every time: start and whole metres. */
export function fileActivityId(summary: FileSummary): string {
  return `file:${summary.startLocal.replace(/[-:]/g, '')}-${summary.distanceM === null ? 0 : roundHalfUp(summary.distanceM)}`;
}

export function activityRowFromFile(summary: FileSummary, name: string): ImportRow {
  return withSoundValues({
    id: fileActivityId(summary),
    start_local: summary.startLocal,
    sport_type: summary.sportType,
    name,
    distance_m: summary.distanceM,
    moving_time_s: summary.movingTimeS,
    elapsed_time_s: summary.elapsedTimeS,
    elevation_gain_m: summary.elevationGainM,
    avg_speed_mps: summary.avgSpeedMps,
    max_speed_mps: null,
    avg_cadence: summary.avgCadence,
    relative_effort: null,
    calories: null,
    is_commute: false,
    is_trainer: isVirtual(summary.sportType),
    avg_hr: summary.avgHr,
    max_hr: summary.maxHr,
    source: 'file',
  });
}
