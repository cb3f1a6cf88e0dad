/**
 * Heart-rate zones anchored on the lactate-threshold heart rate (LTHR): which zone a bpm falls in, a
 * run's histogram split into zones and into easy, moderate and hard time.
 *
 * @example
 *   hrZoneIndex(144, 160) === 2 // Z3 starts at 0.90 × 160 = 144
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

/** The highest zone whose rounded lower bound is at or below the bpm. */
export function hrZoneIndex(bpm: number, lthr: number): number {
  let index = 0;
  hrZoneTable.forEach((zone, i) => {
    if (i > 0 && roundHalfUp(zone.lo * lthr) <= bpm) index = i;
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
