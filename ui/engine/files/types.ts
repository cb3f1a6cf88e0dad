/** One activity file in memory, whatever its format, and the activity-row values condensed from it. */

/** One sample; a value that is missing or not a finite number is null. */
export interface TrackPoint {
  /** Whole seconds since the activity's start. */
  t: number;
  /** Cumulative metres. */
  distanceM: number | null;
  speedMps: number | null;
  hr: number | null;
  altitudeM: number | null;
  /** Per minute, as the device recorded it. */
  cadence: number | null;
  power: number | null;
}

export interface FileLap {
  /** Seconds since the activity's start; 0 when unknown. */
  startT: number;
  distanceM: number;
  timerS: number;
  avgHr: number | null;
  avgSpeedMps: number | null;
}

/** The device's own totals (FIT session message). */
export interface FileTotals {
  distanceM: number | null;
  timerS: number | null;
  elapsedS: number | null;
  ascentM: number | null;
  avgHr: number | null;
  maxHr: number | null;
  avgCadence: number | null;
}

export interface ParsedActivity {
  /** The file's own sport text, as written. */
  sport: string | null;
  /** Time of the first sample. */
  start: Date | null;
  records: TrackPoint[];
  laps: FileLap[];
  /** Local time minus UTC at the activity, in seconds (FIT only). */
  localOffsetS: number | null;
  totals?: FileTotals;
  /**
   * Why decoding stopped early (FIT only): the messages before the fault are kept, so an import still
   * takes what was read, but the file itself is damaged.
   */
  damage?: string;
  /**
   * How many steps of the distance implied a speed nobody on the file's sport reaches and were left out;
   * absent when none was. The device summed the same glitches into its total distance.
   */
  distanceGlitches?: number;
}

export interface FileSummary {
  /** Local date-time text: "2024-03-05T07:12:00". */
  startLocal: string;
  sportType: string;
  /** Metres to 0.1. */
  distanceM: number | null;
  movingTimeS: number;
  elapsedTimeS: number;
  elevationGainM: number | null;
  avgHr: number | null;
  maxHr: number | null;
  avgCadence: number | null;
  avgSpeedMps: number | null;
}

/** A finite number, else null. */
export function finiteOrNull(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}
