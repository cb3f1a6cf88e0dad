/**
 * Heart-rate zones anchored on the lactate-threshold heart rate (LTHR): the zones in bpm, the lower bounds
 * to enter on a watch, which zone a bpm falls in, a run's histogram split into zones and into easy,
 * moderate and hard time.
 *
 * @example
 *   hrZoneIndex(144, 160) === 2 // Z3 starts at 0.90 × 160 = 144
 *   hrZoneBounds(160, 188)[6] // { id: 'Z5c', label: '> 106 %', lo: 171, hi: 188 }
 */
import type { BandSeconds, IntensityBand } from '../model/intensity';
import type { HrHistogram } from '../metrics/activityMetrics';
import { roundHalfUp } from '../numbers/rounding';

export type HrZoneId = 'Z1' | 'Z2' | 'Z3' | 'Z4' | 'Z5a' | 'Z5b' | 'Z5c';

export interface HrZone {
  id: HrZoneId;
  /** Lower bound as a fraction of LTHR. */
  lo: number;
  label: string;
}

export const hrZoneTable: readonly HrZone[] = [
  { id: 'Z1', lo: 0, label: '< 85 %' },
  { id: 'Z2', lo: 0.85, label: '85–89 %' },
  { id: 'Z3', lo: 0.9, label: '90–94 %' },
  { id: 'Z4', lo: 0.95, label: '95–99 %' },
  { id: 'Z5a', lo: 1.0, label: '100–102 %' },
  { id: 'Z5b', lo: 1.03, label: '103–106 %' },
  { id: 'Z5c', lo: 1.07, label: '> 106 %' },
];

export const hrZoneIntensity: Readonly<Record<HrZoneId, IntensityBand>> = {
  Z1: 'easy',
  Z2: 'easy',
  Z3: 'moderate',
  Z4: 'moderate',
  Z5a: 'moderate',
  Z5b: 'hard',
  Z5c: 'hard',
};

export interface HrZoneBound {
  id: HrZoneId;
  label: string;
  /** Whole bpm. */
  lo: number;
  /** Whole bpm; for the top zone the maximum heart rate, or null when it is not known. */
  hi: number | null;
}

/** A lower bound to enter as one of the watch's custom zones 2 to 5. */
export interface WatchZone {
  zone: number;
  fromPct: number;
  fromBpm: number;
}

function zoneFloorBpm(zone: HrZone, lthr: number): number {
  return roundHalfUp(zone.lo * lthr);
}

/** Each zone ends one bpm below the next one's rounded lower bound. */
export function hrZoneBounds(lthr: number, maxHr: number | null = null): HrZoneBound[] {
  const floors = hrZoneTable.map((zone) => zoneFloorBpm(zone, lthr));
  return hrZoneTable.map((zone, i) => ({
    id: zone.id,
    label: zone.label,
    lo: floors[i],
    hi: i + 1 < floors.length ? floors[i + 1] - 1 : maxHr,
  }));
}

// The watch's zone 5 takes in Z5a to Z5c, so only the lower bounds of Z2 to Z5a are entered.
const watchZoneFractions: readonly number[] = [0.85, 0.9, 0.95, 1.0];

export function watchZoneBounds(lthr: number): WatchZone[] {
  return watchZoneFractions.map((fraction, i) => ({
    zone: i + 2,
    fromPct: Math.round(fraction * 100),
    fromBpm: roundHalfUp(fraction * lthr),
  }));
}

/** The highest zone whose rounded lower bound is at or below the bpm. */
export function hrZoneIndex(bpm: number, lthr: number): number {
  let index = 0;
  hrZoneTable.forEach((zone, i) => {
    if (i > 0 && zoneFloorBpm(zone, lthr) <= bpm) index = i;
  });
  return index;
}

export function timeInHrZones(hist: HrHistogram, lthr: number): Record<HrZoneId, number> {
  const seconds = Object.fromEntries(hrZoneTable.map((zone) => [zone.id, 0])) as Record<HrZoneId, number>;
  hist.s.forEach((s, k) => {
    if (s > 0) seconds[hrZoneTable[hrZoneIndex(hist.from + k, lthr)].id] += s;
  });
  return seconds;
}

export function hrIntensitySplit(hist: HrHistogram, lthr: number): BandSeconds {
  const split: BandSeconds = { easy: 0, moderate: 0, hard: 0 };
  for (const [id, s] of Object.entries(timeInHrZones(hist, lthr))) split[hrZoneIntensity[id as HrZoneId]] += s;
  return split;
}
