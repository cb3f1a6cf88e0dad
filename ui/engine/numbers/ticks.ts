/**
 * Tick values of a chart axis: round steps (1, 2, 2.5, 5 or 10 times a power of ten) that cover min..max
 * with at most about `count` intervals.
 *
 * @example
 *   niceTicks(0, 37) → [0, 10, 20, 30, 40]
 */
import { roundHalfUp } from './rounding';

const stepFactors = [1, 2, 2.5, 5, 10];

export function niceTicks(min: number, max: number, count = 4): number[] {
  const range = max - min || 1;
  const magnitude = 10 ** Math.floor(Math.log10(range / count));
  const step = niceStep(range, count, magnitude);
  const first = Math.floor(min / step) * step;
  const last = Math.ceil(max / step) * step;
  const ticks: number[] = [];
  // Half a step of slack absorbs the drift of repeated floating-point addition.
  for (let tick = first; tick <= last + step / 2; tick += step) ticks.push(roundHalfUp(tick * 100) / 100);
  return ticks;
}

function niceStep(range: number, count: number, magnitude: number): number {
  for (const factor of stepFactors) {
    const step = factor * magnitude;
    if (range / step <= count + 1) return step;
  }
  return 10 * magnitude;
}
