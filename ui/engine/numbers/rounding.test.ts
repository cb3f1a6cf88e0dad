import { describe, expect, it } from 'vitest';
import { floorClean, percentOf, roundHalf, roundHalfUp, roundTo } from './rounding';

describe('roundHalfUp', () => {
  it.each([
    [2.5, 3],
    [-2.5, -2],
    [2.49, 2],
    [0.7 * 165, 116],
    [1.15 * 100, 115],
    [-0.5, 0],
  ])('rounds %s to %s', (x, expected) => {
    expect(roundHalfUp(x)).toBe(expected);
  });

  it('leaves infinities and NaN alone', () => {
    expect(roundHalfUp(Infinity)).toBe(Infinity);
    expect(roundHalfUp(NaN)).toBeNaN();
  });
});

describe('other roundings', () => {
  it.each([
    [roundTo(1.005, 2), 1.01],
    [roundTo(38.3149, 2), 38.31],
    [roundHalf(4.25), 4.5],
    [roundHalf(4.24), 4],
    [floorClean(0.29 * 100), 29],
    [floorClean(-0.5), -1],
    [percentOf(60, 8), 4.8],
    [percentOf(165, 70), 115.5],
  ])('gives %s as %s', (actual, expected) => {
    expect(actual).toBe(expected);
  });
});
