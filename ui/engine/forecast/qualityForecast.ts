/**
 * The forecast band of each quality: today's level, then one widening step per block from its dose
 * effect (endurance from the projected marathon shape), and where a measured value lies against it.
 *
 * @example
 *   effectRange('threshold', 'develop', 12) // [1.8, 5.4]
 */
import { weeksBetween } from '../dates/dates';
import { clamp } from '../numbers/rounding';
import type { BlockDose, ShapeAt } from './blockDoses';
import { type DoseEffect, maxForecastDrop, type Quality, qualities } from './qualities';

export interface ForecastPoint {
  date: string;
  lo: number;
  hi: number;
}

export interface QualityForecast {
  quality: Quality;
  /** % of the goal's need today, or null. */
  start: number | null;
  points: ForecastPoint[];
}

export type ForecastPosition = 'below' | 'inside' | 'above';

const bandCeiling = 130;

/** The points a block adds to a quality, low and high; the sizes are fixed estimates. */
export function effectRange(quality: Quality, effect: DoseEffect, weeks: number, volumeHeld = false): [number, number] {
  const u = Math.min(1.5, weeks / 10);
  if (quality === 'durability') {
    if (effect === 'develop') return [5 * u, 15 * u];
    if (effect === 'maintain') return [-2, 2];
    return [-Math.min(10, (3 * weeks) / 4), -Math.min(10, weeks / 4)];
  }
  if (effect === 'develop') return [1.5 * u, 4.5 * u];
  if (effect === 'maintain') return [-0.5, 0.5];
  // Aerobic qualities fade at half the rate while the running volume holds.
  const k = volumeHeld && (quality === 'vo2max' || quality === 'threshold') ? 0.5 : 1;
  return [-Math.min(6 * k, (3 * k * weeks) / 4), -Math.min(6 * k, (k * weeks) / 4)];
}

function forecastOf(quality: Quality, start: number, doses: readonly BlockDose[], today: string, shapeAt: ShapeAt | null): ForecastPoint[] {
  const points: ForecastPoint[] = [{ date: today, lo: start, hi: start }];
  let lo = start;
  let hi = start;
  for (const dose of doses) {
    if (quality === 'endurance') {
      const shape = shapeAt?.(dose.to) ?? null;
      if (shape === null) continue;
      lo = 0.95 * shape;
      hi = 1.05 * shape;
    } else {
      const [down, up] = effectRange(quality, dose.effect[quality], dose.weeks, dose.volumeHeld);
      lo = Math.max(lo + down, start - maxForecastDrop);
      hi = Math.max(hi + up, start - maxForecastDrop);
    }
    points.push({ date: dose.to, lo: clamp(lo, 0, bandCeiling), hi: clamp(hi, 0, bandCeiling) });
  }
  return points;
}

export function qualityForecast(
  levels: Readonly<Record<Quality, number | null>>,
  doses: readonly BlockDose[],
  today: string,
  shapeAt: ShapeAt | null,
): QualityForecast[] {
  return qualities.map((quality) => {
    const start = levels[quality];
    return { quality, start, points: start === null ? [] : forecastOf(quality, start, doses, today, shapeAt) };
  });
}

export function forecastPosition(forecast: QualityForecast, date: string, value: number): ForecastPosition | null {
  const { points } = forecast;
  if (points.length < 2 || date < points[0].date || date > points[points.length - 1].date) return null;
  const index = points.findIndex((point) => point.date >= date);
  const later = points[index];
  const earlier = points[Math.max(0, index - 1)];
  const fraction = clamp(weeksBetween(earlier.date, date) / Math.max(1, weeksBetween(earlier.date, later.date)), 0, 1);
  const lo = earlier.lo + (later.lo - earlier.lo) * fraction;
  const hi = earlier.hi + (later.hi - earlier.hi) * fraction;
  return value < lo ? 'below' : value > hi ? 'above' : 'inside';
}
