/**
 * Tick values of a chart axis: round steps (1, 2, 2.5, 5 or 10 times a power of ten) that cover min..max
 * with at most about `count` intervals; with `whole`, only steps that are whole numbers, for an axis whose
 * labels are written without decimals (a tick on a half would be written as its rounded neighbour).
 *
 * @example
 *   niceTicks(0, 37) → [0, 10, 20, 30, 40]
 *   niceTicks(51, 54.5, 4, true) → [51, 52, 53, 54, 55]
 *   stepDecimals([6, 6.25, 6.5]) → 2
 */
import { roundHalfUp, roundTo } from './rounding';

const stepFactors = [1, 2, 2.5, 5, 10];

export function niceTicks(min: number, max: number, count = 4, whole = false): number[] {
  const range = max - min || 1;
  const magnitude = 10 ** Math.floor(Math.log10(range / count));
  const step = niceStep(range, count, magnitude, whole);
  const first = Math.floor(min / step) * step;
  const last = Math.ceil(max / step) * step;
  const ticks: number[] = [];
  // Half a step of slack absorbs the drift of repeated floating-point addition.
  for (let tick = first; tick <= last + step / 2; tick += step) ticks.push(roundHalfUp(tick * 100) / 100);
  return ticks;
}

const isWhole = (step: number) => Math.abs(step - Math.round(step)) < 1e-9 && Math.round(step) >= 1;

function niceStep(range: number, count: number, magnitude: number, whole: boolean): number {
  for (const factor of stepFactors) {
    const step = factor * magnitude;
    if (whole && !isWhole(step)) continue;
    if (range / step <= count + 1) return step;
  }
  const fallback = 10 * magnitude;
  return whole && !isWhole(fallback) ? 1 : fallback;
}

/** The decimals that write every tick exactly (at most 2, as ticks are kept to hundredths). */
export function stepDecimals(ticks: readonly number[]): number {
  let decimals = 0;
  for (const tick of ticks) {
    while (decimals < 2 && roundTo(tick, decimals) !== tick) decimals += 1;
  }
  return decimals;
}
