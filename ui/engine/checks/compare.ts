/**
 * Threshold comparisons for the checks. A product such as 0.8 × 7 (5.6000000000000005) or 40 × 1.15
 * (45.99999999999999) lands a hair off the value it stands for, and a rule must not fire, or stay silent,
 * because of that hair: both sides are compared at twelve significant digits.
 *
 * @example
 *   isAbove(46, 40 * 1.15) === false; isAtLeast(45.2 - 40.2, 5) === true
 */
import { withoutBinaryNoise as clean } from '../numbers/rounding';

export function isAbove(a: number, b: number): boolean {
  return clean(a) > clean(b);
}

export function isAtLeast(a: number, b: number): boolean {
  return clean(a) >= clean(b);
}

export function isBelow(a: number, b: number): boolean {
  return clean(a) < clean(b);
}

/** Text order by code unit, as dates and ids compare. */
export function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}
