import { describe, expect, it } from 'vitest';
import { FINDING_RULES } from '../engine/checks/rules';
import { evidenceLevelLabels, evidenceLevelNotes, methodAreas } from './areas';
import { methodCards } from './cards';
import { methodSources } from './sources';
import { stepText, type MethodCard } from './types';

const byId = new Map(methodCards.map((card) => [card.id, card]));
const card = (id: string): MethodCard => {
  const found = byId.get(id as MethodCard['id']);
  if (!found) throw new Error(`no card ${id}`);
  return found;
};
const allSteps = (c: MethodCard) => [...c.how, ...(c.caveats ?? [])];

describe('the card list', () => {
  it('holds 74 cards with unique kebab-case ids', () => {
    expect(methodCards).toHaveLength(74);
    expect(byId.size).toBe(74);
    for (const c of methodCards) expect(c.id).toMatch(/^[a-z0-9]+(-[a-z0-9]+)*$/);
  });

  it.each([
    [0, 'vdot'],
    [9, 'block-effects'],
    [34, 'marathon-estimate'],
    [53, 'block-settings'],
    [73, 'recovery-block'],
  ])('keeps the display order (position %i is %s)', (index, id) => {
    expect(methodCards[index].id).toBe(id);
  });

  it('groups the cards into the eight areas in their display order', () => {
    expect(Object.entries(methodAreas)).toEqual([
      ['shape', 'Shape & race'],
      ['profile', 'Training profile'],
      ['recovery', 'Recovery'],
      ['load', 'Load & volume'],
      ['paces', 'Paces & tests'],
      ['week', 'Week checks'],
      ['macro', 'Plan checks'],
      ['library', 'Plan library'],
    ]);
  });

  it.each([
    ['shape', 12],
    ['profile', 5],
    ['recovery', 4],
    ['load', 6],
    ['paces', 10],
    ['week', 14],
    ['macro', 11],
    ['library', 12],
  ])('area %s has %i cards', (area, count) => {
    expect(methodCards.filter((c) => c.area === area)).toHaveLength(count);
  });

  it.each([
    ['A', 10, 'Research'],
    ['B', 24, 'Published model or practice'],
    ['C', 33, 'Paceloom heuristic'],
    ['def', 7, 'Definition'],
  ] as const)('evidence level %s has %i cards and is labelled %s', (level, count, label) => {
    expect(methodCards.filter((c) => c.level === level)).toHaveLength(count);
    expect(evidenceLevelLabels[level]).toBe(label);
    expect(evidenceLevelNotes[level]).toMatch(/\.$/);
  });

  it('points every related id at a card other than itself', () => {
    for (const c of methodCards) {
      for (const id of c.related) {
        expect(byId.has(id), `${c.id} → ${id}`).toBe(true);
        expect(id).not.toBe(c.id);
      }
    }
  });
});

describe('finding rules', () => {
  const ruleCards = methodCards.filter((c) => c.rules?.length);

  it('lists every finding rule on exactly one card, over 14 cards', () => {
    const listed = ruleCards.flatMap((c) => c.rules ?? []);
    expect([...listed].sort()).toEqual([...FINDING_RULES].sort());
    expect(ruleCards).toHaveLength(14);
  });

  it.each([
    ['hard-easy', ['hard-after-hard', 'load-before-key', 'no-rest']],
    ['block-settings', ['block-type-fit', 'block-ramp', 'block-no-cutback']],
    ['taper', ['taper', 'taper-depth']],
    ['recovery-after-race', ['recovery']],
    ['plan-structure', ['overlap', 'gap', 'a-races-close', 'plan-start', 'consistency', 'goal-no-race']],
  ])('card %s explains %j', (id, rules) => {
    expect(card(id).rules).toEqual(rules);
  });
});

describe('sources cited by the cards', () => {
  const citations = methodCards.flatMap((c) => c.sources);

  it('cites only sources that exist, and every source at least once', () => {
    const cited = new Set(citations.map((s) => s.key));
    for (const key of cited) expect(methodSources[key], key).toBeDefined();
    expect([...cited].sort()).toEqual(Object.keys(methodSources).sort());
  });

  it('has 54 basis and 101 context citations, basis first on every card', () => {
    expect(citations.filter((s) => s.role === 'basis')).toHaveLength(54);
    expect(citations.filter((s) => s.role === 'context')).toHaveLength(101);
    for (const c of methodCards) {
      const roles = c.sources.map((s) => s.role);
      expect(roles, c.id).toEqual([...roles].sort());
      expect(new Set(c.sources.map((s) => s.key)).size, c.id).toBe(c.sources.length);
    }
  });

  it('leaves exactly the ten unsourced cards without sources', () => {
    expect(methodCards.filter((c) => c.sources.length === 0).map((c) => c.id)).toEqual([
      'plan-adherence',
      'fitness-trend',
      'block-window',
      'race-pace',
      'exclusions',
      'weekly-volume',
      'edit-volume',
      'recovery-after-race',
      'cutback',
      'recovery-block',
    ]);
  });

  it.each([
    ['vdot', ['S20:basis', 'S19:basis']],
    ['hr-zones', ['S27:basis', 'S65:context', 'S29:context']],
    ['block-effects', ['S30', 'S32', 'S35', 'S33', 'S34', 'S39', 'S36', 'S12', 'S01']],
  ])('keeps the order of %s', (id, expected) => {
    const refs = card(id).sources.map((s) => (expected[0].includes(':') ? `${s.key}:${s.role}` : s.key));
    expect(refs).toEqual(expected);
  });

  // The acwr card's limits name S03 (week-to-week change in runners) without citing it; the citation
  // counts above hold only without it, so it stays a named, uncited source.
  const namedUncited: Record<string, string[]> = { acwr: ['S03'] };

  it('names in its texts only sources that the card cites', () => {
    for (const c of methodCards) {
      const cited = new Set<string>([...c.sources.map((s) => s.key), ...(namedUncited[c.id] ?? [])]);
      const named = [c.summary, ...allSteps(c).map(stepText)].join(' ').match(/S\d\d/g) ?? [];
      for (const id of named) expect(cited.has(id), `${c.id} names ${id}`).toBe(true);
    }
  });
});

describe('formulas', () => {
  const withFormula = methodCards.filter((c) => c.formula !== undefined);
  const placeholders = (formula: string) => new Set([...formula.matchAll(/\{(\w+)\}/g)].map((m) => m[1]));

  it('gives 31 cards a formula, with inputs exactly on those cards', () => {
    expect(withFormula).toHaveLength(31);
    for (const c of methodCards) expect(c.inputs !== undefined, c.id).toBe(c.formula !== undefined);
  });

  it('has one distinct labelled input per placeholder', () => {
    for (const c of withFormula) {
      const keys = (c.inputs ?? []).map((i) => i.key);
      expect(new Set(keys).size, c.id).toBe(keys.length);
      expect([...placeholders(c.formula ?? '')].sort(), c.id).toEqual([...keys].sort());
      for (const input of c.inputs ?? []) expect(input.label, `${c.id}.${input.key}`).not.toBe('');
    }
  });

  it.each([
    ['decoupling', '({first} − {second}) ÷ {first} = {pct} %', ['first', 'second', 'pct']],
    ['hr-load', '{minutes} min × {x} × e^(1.92 × {x}) × {factor} = {load}', ['minutes', 'x', 'factor', 'load']],
    ['race-equivalence', '{t1} × ({d2} ÷ {d1})^1.06 = {t2}', ['t1', 'd1', 'd2', 't2']],
    ['sleep', '{avg} h vs 7–9 h', ['avg']],
  ])('keeps the template and input order of %s', (id, formula, keys) => {
    expect(card(id).formula).toBe(formula);
    expect(card(id).inputs?.map((i) => i.key)).toEqual(keys);
  });

  it('keeps units as data', () => {
    expect(card('tanda').inputs).toEqual([
      { key: 'K', label: 'Mean weekly km', unit: 'km' },
      { key: 'P', label: 'Mean training pace', unit: 's/km' },
      { key: 'pace', label: 'Marathon pace', unit: 's/km' },
      { key: 'time', label: 'Predicted time' },
    ]);
  });
});

describe('texts', () => {
  it('gives every card a summary and how-items', () => {
    for (const c of methodCards) {
      expect(c.summary.trim(), c.id).not.toBe('');
      expect(c.how.length, c.id).toBeGreaterThan(0);
      for (const step of allSteps(c)) {
        expect(stepText(step).trim(), c.id).not.toBe('');
        if (typeof step !== 'string') expect(step.points.length, c.id).toBeGreaterThan(0);
      }
    }
  });

  it('has limits on all cards but the ten that have none', () => {
    const without = methodCards.filter((c) => !c.caveats?.length).map((c) => c.id);
    expect(without.sort()).toEqual(
      [
        'training-paces',
        'fitness-trend',
        'block-window',
        'goal-needs',
        'exclusions',
        'weekly-volume',
        'long-duration',
        'workout-profile',
        'edit-volume',
        'taper-shape',
      ].sort(),
    );
    for (const c of methodCards) if (c.caveats) expect(c.caveats.length, c.id).toBeGreaterThan(0);
  });

  it.each([
    ['vdot', 'VO2 = −4.60 + 0.182258·v + 0.000104·v²'],
    ['effective-vdot', '%v = e^((HR% − 1.00466) / 0.68725)'],
    ['tanda', 'Marathon pace (s/km) = 17.1 + 140·e^(−0.0053·K) + 0.55·P; time = pace × 42.195.'],
    ['race-equivalence', 't₂ = t₁ × (d₂ ÷ d₁)^1.06.'],
    ['hr-zones', 'Z1 under 85, Z2 85–89, Z3 90–94, Z4 95–99, Z5a 100–102, Z5b 103–106, Z5c above 106.'],
    ['quality-cap', 'T ≤ 10 % of the week; I ≤ 8 % or 10 km; R ≤ 5 % or 8 km; M ≤ 20 %, 29 km or 110 minutes'],
    ['goal-fit', '≤ 2:45 → 110, 2:50 → 100, 3:00 → 90, 3:10 → 80, 3:20 → 70, 3:40 → 60, slower → 50.'],
    ['block-effects', 'weekly km at least 5 % above / 85 % of the previous block.'],
    ['season-forecast', 'A quality never drops more than 8 points below today.'],
    ['tenk-threshold-dose', '80.5 / 11.8 / 8.3 beat 66.8 / 24.7 / 8.5 over 5 months (S56);'],
    ['lthr', 'Tests are found by name (for example ‘Fitness Test’)'],
  ])('keeps the numbers and symbols of %s', (id, fragment) => {
    expect(allSteps(card(id)).map(stepText).join('\n')).toContain(fragment);
  });

  it('keeps sub-lists as nested steps', () => {
    const step = card('block-effects').how[1];
    expect(typeof step).toBe('object');
    if (typeof step === 'string') return;
    expect(step.points).toHaveLength(5);
    expect(step.after).toMatch(/^On the Season page/);
  });

  it('shows no Markdown marks or straight double quotes', () => {
    for (const c of methodCards) {
      for (const text of [c.name, c.summary, ...allSteps(c).map(stepText)]) expect(text, c.id).not.toMatch(/[`"*]/);
    }
  });
});
