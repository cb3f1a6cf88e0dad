import { describe, expect, it } from 'vitest';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import { readNumberField, refusalOf } from '../../engine/numbers/fieldBounds';
import { ledgerFlags, ledgerRows, rowOf } from './ledgerFixtures';
import { groupRowsByBlock, groupSummary, kmInputCommit, ledgerKmRule, ledgerScale, ledgerTags, ledgerToolText, lighterLocked } from './ledgerRows';

const today = '2026-02-18';
const rows = ledgerRows(today);
const groups = groupRowsByBlock(rows);

describe('groupRowsByBlock', () => {
  it('groups consecutive weeks of a block, and weeks outside blocks under "No running block"', () => {
    expect(groups.map((g) => [g.key, g.label, g.color, g.rows.map((r) => r.n)])).toEqual([
      ['none:2025-12-22', 'No running block', 'var(--context)', [1, 2]],
      ['base', 'Base', 'var(--phase-aerobic)', [3, 4, 5, 6]],
      ['build', 'Build', 'var(--phase-specific)', [7, 8, 9, 10, 11, 12, 13, 14]],
      ['taper', 'Taper', 'var(--phase-taper)', [15, 16]],
    ]);
    expect(ledgerToolText(groups)).toBe('16 weeks in 4 phases');
  });

  it('keeps two stretches without a block apart when a block lies between them', () => {
    const gap = (monday: string, n: number): WindowWeek => ({ ...rows[0], weekStart: monday, n });
    const split = groupRowsByBlock([gap('2025-12-22', 1), rows[2], gap('2026-01-12', 3), gap('2026-01-19', 4)]);
    expect(split.map((g) => [g.key, g.rows.length])).toEqual([
      ['none:2025-12-22', 1],
      ['base', 1],
      ['none:2026-01-12', 2],
    ]);
    expect(ledgerToolText(split.slice(1, 2))).toBe('1 week in 1 phase');
  });
});

describe('groupSummary', () => {
  it.each([
    ['no block, planned km', 0, '· 2 weeks from 22 Dec · 0 → 0 km'],
    ['a steady ramp', 1, '· 4 weeks from 5 Jan · 40 → 50 km'],
    ['a typed-in peak above both ends and a lighter week', 2, '· 8 weeks from 2 Feb · 55 → 75 km (peak 90) · 1 lighter'],
    ['a peak at the start is no peak', 3, '· 2 weeks from 30 Mar · 50 → 35 km'],
  ])('%s', (_, index, text) => {
    expect(groupSummary(groups[index])).toBe(text);
  });

  it('says "week" for a single week', () => {
    expect(groupSummary({ ...groups[1], rows: groups[1].rows.slice(0, 1) })).toBe('· 1 week from 5 Jan · 40 → 40 km');
  });
});

describe('the lighter box', () => {
  const lastOfBase = rowOf(rows, '2026-01-26');
  const future = ledgerRows('2025-12-01');
  it.each([
    ['a past week', lastOfBase, true],
    ['a week outside every block', future[0], true],
    ['a block week to come', rowOf(future, '2026-01-19'), false],
    ["a block's last week", rowOf(future, '2026-01-26'), true],
    ["a block's last week that is already lighter", { ...rowOf(future, '2026-01-26'), lighter: true }, false],
  ])('%s: locked %s', (_, row, locked) => {
    expect(lighterLocked(row)).toBe(locked);
  });
});

describe('ledgerTags', () => {
  const flags = ledgerFlags(today);
  const tagsOf = (monday: string, on = rows) => ledgerTags(rowOf(on, monday), flags.get(monday)).map((t) => [t.text, t.title, t.warn]);

  it('writes now, race, test, ramp and load tags in that order with their titles', () => {
    expect(tagsOf('2026-02-16')).toEqual([['now', 'This week', false]]);
    expect(tagsOf('2026-04-06')).toEqual([['A race', 'Spring Marathon, 12 Apr 2026', false]]);
    expect(tagsOf('2026-02-23')).toEqual([
      ['test', '30′ fitness test', false],
      ['▲ +32 %', 'Running km +32 % on the highest of the previous 3 weeks', true],
      ['▲ load', 'Load spike: 4.00× the usual (acute:chronic above 1.5)', true],
    ]);
  });

  it('gives past weeks neither a ramp nor a load flag', () => {
    // The same flags once the week has gone by.
    expect(tagsOf('2026-02-23', ledgerRows('2026-03-04'))).toEqual([['test', '30′ fitness test', false]]);
  });
});

describe('kmInputCommit', () => {
  it.each([
    ['nothing typed', null, 55, undefined],
    ['an empty field goes back to the ramp', '', 55, null],
    ['a new km', '60', 55, 60],
    ['zero', '0', 55, 0],
    ['the top of the range', '250', 55, 250],
    ['above 250', '251', 55, undefined],
    ['a very large km', '1000000000', 55, undefined],
    ['the current value', '55', 55, undefined],
    ['a decimal, never its digits', '12.5', 55, undefined],
  ])('%s', (_, typed, target, result) => {
    expect(kmInputCommit(typed, target)).toBe(result);
  });

  it.each([
    ['', null],
    ['0', null],
    ['250', null],
    ['12.5', 'Week km must be a whole number from 0 to 250.'],
    ['7x2', 'Week km must be a whole number from 0 to 250.'],
    ['251', 'Week km must be a whole number from 0 to 250.'],
    ['99999', 'Week km must be a whole number from 0 to 250.'],
  ])('refuses %j at the field: %j', (typed, problem) => {
    expect(refusalOf(readNumberField(typed, ledgerKmRule))).toBe(problem);
  });
});

describe('ledgerScale', () => {
  it('takes the largest target or run km, at least 10', () => {
    expect(ledgerScale(rows)).toBe(90);
    expect(ledgerScale(ledgerRows('2025-12-01').slice(0, 2))).toBe(10);
    expect(ledgerScale([{ ...rows[3], targetKm: 20, doneKm: 120 }])).toBe(120);
  });
});
