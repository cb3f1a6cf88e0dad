import { describe, expect, it } from 'vitest';
import { fillFormula, formatFormulaValue } from './formulaFill';
import { findMethodCard } from './lookups';
import type { MethodCard } from './types';

const card = (id: string): MethodCard => {
  const found = findMethodCard(id);
  if (!found) throw new Error(`no card ${id}`);
  return found;
};

describe('formatFormulaValue', () => {
  it.each([
    [3, '3'],
    [0, '0'],
    [-0, '0'],
    [1200, '1200'],
    [3.14159, '3.14'],
    [3.1, '3.10'],
    [9.999, '10.00'],
    [-0.004, '0.00'],
    [42.195, '42.2'],
    [10, '10'],
    [10.04, '10.0'],
    [-12, '−12'],
    [-3.456, '−3.46'],
    [-42.195, '−42.2'],
    ['4:35', '4:35'],
    ['', ''],
    ['-5', '-5'],
  ])('writes %j as %j', (value, text) => {
    expect(formatFormulaValue(value)).toBe(text);
  });
});

describe('fillFormula', () => {
  it('gives null for a card without a formula', () => {
    expect(fillFormula(card('hard-easy'))).toBeNull();
    expect(fillFormula(card('hard-easy'), { x: 1 })).toBeNull();
  });

  it.each([
    ['form', undefined, '‹Fitness› − ‹Fatigue› = ‹Form›'],
    ['form', { ctl: 52.44, atl: 61, tsb: -8.6 }, '52.4 − 61 = −8.60'],
    ['form', { ctl: 52, tsb: 3 }, '52 − ‹Fatigue› = 3'],
    ['form', { ctl: 52, atl: null, tsb: Number.NaN }, '52 − ‹Fatigue› = ‹Form›'],
    ['decoupling', { first: 1.5, second: 1.4, pct: 6.666 }, '(1.50 − 1.40) ÷ 1.50 = 6.67 %'],
    ['decoupling', { second: 1.4 }, '(‹Speed ÷ HR, first half› − 1.40) ÷ ‹Speed ÷ HR, first half› = ‹Decoupling› %'],
    ['sleep', { avg: 7.25, extra: 3 }, '7.25 h vs 7–9 h'],
    ['lthr', { date: '4 Nov 2026', lthr: 171 }, 'LTHR = average HR of minutes 10–30 of the 4 Nov 2026 test = 171 bpm'],
    ['race-equivalence', { t1: '1:32:10', d1: 21.0975, d2: 42.195 }, '1:32:10 × (42.2 ÷ 21.1)^1.06 = ‹Equivalent time›'],
  ])('fills %s with %j', (id, values, text) => {
    expect(fillFormula(card(id), values)).toBe(text);
  });

  it('shows the marathon-shape template with every label', () => {
    expect(fillFormula(card('marathon-shape'))).toBe(
      '0.67 × ‹Weekly part› % + 0.33 × ‹Long-run part› % = ‹Marathon shape› %  (needs ‹Required weekly km› km/week, long runs of ‹Required long run› km)',
    );
  });

  it('falls back to the key for a placeholder no input names, and ignores inherited keys', () => {
    expect(fillFormula({ formula: '{a} + {b_2} = {toString}', inputs: [{ key: 'a', label: 'A' }] }, { b_2: 2 })).toBe(
      '‹A› + 2 = ‹toString›',
    );
  });
});
