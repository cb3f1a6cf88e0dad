/**
 * The distance series every run metric works on: the samples that carry a distance, in time order, with
 * samples that do not move time forward or that go back in distance (a GPS correction) dropped, not clamped.
 */
import type { TrackPoint } from '../files/types';

export interface DistanceSample {
  t: number;
  d: number;
  hr: number | null;
}

export function distanceSeries(records: readonly TrackPoint[]): DistanceSample[] {
  const series: DistanceSample[] = [];
  for (const { t, distanceM, hr } of records) {
    if (distanceM === null) continue;
    const last = series.at(-1);
    if (last && (t <= last.t || distanceM < last.d)) continue;
    series.push({ t, d: distanceM, hr });
  }
  return series;
}

/** A heart rate the metrics trust: within 40..230 bpm. */
export function isPlausibleHr(hr: number | null): hr is number {
  return hr !== null && hr >= 40 && hr <= 230;
}

export function mean(values: readonly number[]): number {
  return values.length ? values.reduce((a, b) => a + b, 0) / values.length : 0;
}
