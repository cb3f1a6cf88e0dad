import { describe, expect, it } from 'vitest';
import { articleFor, changeDirection, countOf, formatChange, formatDecimals, formatSigned, formatWhole, withMinus } from './shown';

describe('countOf', () => {
  it.each([
    [0, 'run', undefined, '0 runs'],
    [1, 'run', undefined, '1 run'],
    [2, 'run', undefined, '2 runs'],
    [1, 'activity', 'activities', '1 activity'],
    [3, 'activity', 'activities', '3 activities'],
    [1, 'activity file', 'activity files', '1 activity file'],
    [-1, 'week', undefined, '−1 week'],
    [-354, 'week', undefined, '−354 weeks'],
  ])('countOf(%s, %s)', (n, singular, plural, expected) => {
    expect(countOf(n, singular, plural)).toBe(expected);
  });
});

describe('articleFor', () => {
  it.each([
    [18, 'an'], [8, 'an'], [11, 'an'], [80, 'an'], [800, 'an'], [11_000, 'an'], [18_500, 'an'],
    [10, 'a'], [16, 'a'], [24, 'a'], [1, 'a'], [110, 'a'], [180, 'a'], [1_800, 'a'],
  ] as const)('%s takes "%s"', (n, article) => {
    expect(articleFor(n)).toBe(article);
  });
});

describe('signed numbers', () => {
  it.each([
    [formatWhole(-4.4), '−4'],
    [formatWhole(-0.4), '0'],
    [formatWhole(12.5), '13'],
    [formatDecimals(-4.84, 1), '−4.8'],
    [formatDecimals(-0.04, 1), '0.0'],
    [formatSigned(2.6), '+3'],
    [formatSigned(-2.6), '−3'],
    [formatSigned(0.2), '0'],
    [formatChange(2.6), '+3'],
    [formatChange(-2.6), '−3'],
    [formatChange(-0.4), '±0'],
    [formatChange(0.4), '±0'],
    [formatChange(-0.04, 1), '±0.0'],
    [formatChange(-0.06, 1), '−0.1'],
    [withMinus('-3→-6 km'), '−3→−6 km'],
    [withMinus('2026-12-14'), '2026-12-14'],
  ])('shows %s as %s', (shown, expected) => {
    expect(shown).toBe(expected);
  });

  it.each([
    [0.49, 0, 'same'],
    [-0.49, 0, 'same'],
    [-0.5, 0, 'same'],
    [-0.51, 0, 'down'],
    [0.5, 0, 'up'],
    [-0.06, 1, 'down'],
  ] as const)('a change of %s at %s decimals goes %s', (change, decimals, direction) => {
    expect(changeDirection(change, decimals)).toBe(direction);
  });
});
