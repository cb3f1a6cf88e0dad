import { describe, expect, it } from 'vitest';
import { withoutBinaryNoise as clean } from '../numbers/rounding';
import { isAbove, isAtLeast, isBelow } from './compare';

describe('threshold comparisons', () => {
  it.each([
    ['a product a hair above what it stands for', 46, 40 * 1.15, { above: false, atLeast: true, below: false }],
    ['a difference a hair below', 45.2 - 40.2, 5, { above: false, atLeast: true, below: false }],
    ['0.8 × 7 against 5.6', 0.8 * 7, 5.6, { above: false, atLeast: true, below: false }],
    ['plainly apart', 6.2, 7, { above: false, atLeast: false, below: true }],
    ['zero against zero', 0, -0, { above: false, atLeast: true, below: false }],
    ['a tiny value against zero', 1e-300, 0, { above: true, atLeast: true, below: false }],
    ['infinity', Infinity, 7, { above: true, atLeast: true, below: false }],
    ['not a number', Number.NaN, 7, { above: false, atLeast: false, below: false }],
  ])('%s', (_, a, b, expected) => {
    expect({ above: isAbove(a, b), atLeast: isAtLeast(a, b), below: isBelow(a, b) }).toEqual(expected);
  });

  it('answers as the comparison of both values at twelve digits does, near and far apart', () => {
    // A fixed sequence of pairs: some far apart, some a few units of the twelfth digit apart, some equal
    // once cleaned.
    let seed = 12345;
    const next = () => {
      seed = (seed * 1103515245 + 12345) % 2 ** 31;
      return seed / 2 ** 31;
    };
    for (let i = 0; i < 20_000; i++) {
      const a = (next() - 0.3) * 10 ** Math.floor(next() * 12 - 4);
      const nearness = [1e-2, 1e-10, 3e-12, 1e-13, 1e-16][i % 5];
      const b = i % 7 === 0 ? a : a * (1 + (next() - 0.5) * nearness);
      expect([isAbove(a, b), isAtLeast(a, b), isBelow(a, b)]).toEqual([clean(a) > clean(b), clean(a) >= clean(b), clean(a) < clean(b)]);
    }
  });
});
