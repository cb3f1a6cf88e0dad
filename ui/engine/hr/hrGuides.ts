/**
 * The heart rate to hold for each training-pace zone, as a range of heart-rate zones turned into bpm for
 * an LTHR. Fast zones (intervals, repetitions, all-out tests, hills) are run by pace alone: the heart
 * rate lags too far behind for a guide.
 *
 * @example
 *   formatHrGuide(hrGuideFor('E', 160)) === '< 144 bpm'
 *   formatHrGuide(hrGuideFor('M', 160)) === '144–159 bpm'
 */
import type { Zone } from '../types';
import { hrZoneBounds, hrZoneTable, type HrZoneId } from './hrZones';

export interface HrZoneRange {
  from: HrZoneId;
  to: HrZoneId;
}

export const paceZoneHrGuide: Readonly<Partial<Record<Zone, HrZoneRange>>> = {
  jog: { from: 'Z1', to: 'Z1' },
  E: { from: 'Z1', to: 'Z2' },
  M: { from: 'Z3', to: 'Z4' },
  H: { from: 'Z4', to: 'Z5a' },
  T: { from: 'Z4', to: 'Z5a' },
};

export interface HrGuide {
  /** Whole bpm; null when the range starts at the bottom zone. */
  lo: number | null;
  hi: number;
}

export function hrGuideFor(zone: Zone, lthr: number): HrGuide | null {
  const range = Object.hasOwn(paceZoneHrGuide, zone) ? paceZoneHrGuide[zone] : undefined;
  if (range === undefined) return null;
  const bounds = hrZoneBounds(lthr);
  const first = bounds.find((bound) => bound.id === range.from);
  const last = bounds.find((bound) => bound.id === range.to);
  // Every guide ends below the top zone, so its upper bound is always known.
  if (first === undefined || last?.hi == null) return null;
  return { lo: first.id === hrZoneTable[0].id ? null : first.lo, hi: last.hi };
}

export function formatHrGuide(guide: HrGuide | null): string {
  if (guide === null) return 'by pace';
  if (guide.lo === null) return `< ${guide.hi + 1} bpm`;
  return `${guide.lo}–${guide.hi} bpm`;
}
