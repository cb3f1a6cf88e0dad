import { describe, expect, it } from 'vitest';
import { FINDING_RULES } from '../engine/checks/rules';
import { methodCards } from './cards';
import { findMethodCard, findRuleCard, methodCardIndex, ruleCardIndex } from './lookups';
import { evidenceLevelOrder, methodAreaOrder } from './order';

describe('card lookups', () => {
  it('finds every card by its id', () => {
    expect(methodCardIndex.size).toBe(74);
    for (const card of methodCards) expect(findMethodCard(card.id)).toBe(card);
  });

  it.each(['', 'VDOT', 'no-such-card', 'toString', '__proto__'])('finds no card for %j', (id) => {
    expect(findMethodCard(id)).toBeUndefined();
  });

  it.each([
    ['run-spike', 'run-spike'],
    ['no-rest', 'hard-easy'],
    ['goal-no-race', 'plan-structure'],
    ['taper-depth', 'taper'],
    ['block-no-cutback', 'block-settings'],
  ])('explains rule %s with card %s', (rule, id) => {
    expect(findRuleCard(rule)?.id).toBe(id);
  });

  it('has a card for each of the 24 finding rules, and none for an unknown rule', () => {
    expect(ruleCardIndex.size).toBe(24);
    for (const rule of FINDING_RULES) expect(findRuleCard(rule)?.rules).toContain(rule);
    expect(findRuleCard('no-such-rule')).toBeUndefined();
  });
});

describe('orders', () => {
  it('lists the levels for the legend and the areas for the groups', () => {
    expect(evidenceLevelOrder).toEqual(['A', 'B', 'C', 'def']);
    expect(methodAreaOrder).toEqual(['shape', 'profile', 'recovery', 'load', 'paces', 'week', 'macro', 'library']);
  });

  it('places every card in a listed area and level', () => {
    for (const card of methodCards) {
      expect(methodAreaOrder).toContain(card.area);
      expect(evidenceLevelOrder).toContain(card.level);
    }
  });
});
