/**
 * Threshold comparisons for the checks. A product such as 0.8 × 7 (5.6000000000000005) or 40 × 1.15
 * (45.99999999999999) lands a hair off the value it stands for, and a rule must not fire, or stay silent,
 * because of that hair: both sides are compared at twelve significant digits.
 *
 * @example
 *   isAbove(46, 40 * 1.15) === false; isAtLeast(45.2 - 40.2, 5) === true
 */
import { withoutBinaryNoise as clean } from '../numbers/rounding';

// Twelve significant digits move a value by at most 5e-12 of itself: two values further apart than twice
// that compare as they are, and only near-equal ones pay for the cleaning (a pass over ten years of runs
// compares each of them).
const apartBeyondNoise = (a: number, b: number) => Math.abs(a - b) > 2e-11 * Math.max(Math.abs(a), Math.abs(b));

export function isAbove(a: number, b: number): boolean {
  return apartBeyondNoise(a, b) ? a > b : clean(a) > clean(b);
}

export function isAtLeast(a: number, b: number): boolean {
  return apartBeyondNoise(a, b) ? a >= b : clean(a) >= clean(b);
}

export function isBelow(a: number, b: number): boolean {
  return apartBeyondNoise(a, b) ? a < b : clean(a) < clean(b);
}

/** Text order by code unit, as dates and ids compare. */
export function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}
