import { describe, expect, it } from 'vitest';
import { makeBlock } from '../plan/fixtures';
import type { Block } from '../types';
import { blockFindings } from './blockRules';

const ids = (block: Block) => blockFindings(block).map((f) => f.id);
// Flat weeks whose km come from overrides, so each case reads as its weekly km.
const weeksOf = (km: number[], fields: Partial<Block> = {}) =>
  makeBlock({ weeks: km.length, startKm: km[0], peakKm: km[0], overrides: Object.fromEntries(km.map((v, i) => [String(i), v])), ...fields });

describe('block type fit', () => {
  it.each<[string, Partial<Block>, string[]]>([
    ['recovery at 60 km', { kind: 'recovery', weeks: 2, startKm: 60, peakKm: 60 }, []],
    ['recovery at 61 km', { kind: 'recovery', weeks: 2, startKm: 40, peakKm: 61 }, ['block-type-fit:b1']],
    ['off-season at 40 km', { kind: 'offSeason', weeks: 4, startKm: 30, peakKm: 40 }, []],
    ['return to run at 41 km', { kind: 'returnToRun', weeks: 4, startKm: 30, peakKm: 41 }, ['block-type-fit:b1']],
    ['maintenance at 90 km', { kind: 'maintenance', weeks: 4, startKm: 90, peakKm: 90 }, []],
  ])('%s', (_, fields, expected) => {
    expect(ids(makeBlock(fields)).filter((id) => id.startsWith('block-type-fit'))).toEqual(expected);
  });

  it('lowers a recovery block to the cap and clears its overrides', () => {
    const block = makeBlock({ name: 'After Berlin', kind: 'recovery', weeks: 2, startKm: 70, peakKm: 50, overrides: { '1': 55 } });
    expect(blockFindings(block)).toEqual([
      {
        id: 'block-type-fit:b1',
        rule: 'block-type-fit',
        severity: 'warning',
        title: '“After Berlin” runs 70 km/week as Recovery',
        detail: 'Recovery blocks are meant for up to about 60 km/week of easy running while the body recovers from the race.',
        fix: 'Lower it to 60 km/week at most.',
        weekStart: '2026-03-02',
        blockId: 'b1',
        blockAction: { label: 'Lower to 60 km/week', patch: { peakKm: 50, startKm: 60, overrides: {} } },
      },
    ]);
  });

  it.each<[string, Partial<Block>, string, object]>([
    ['a long rising off-season', { kind: 'offSeason', weeks: 8, startKm: 40, peakKm: 60 }, 'Aerobic volume', { kind: 'volume', cutbackEvery: 4, cutbackFactor: 0.8 }],
    ['a short rising return to run', { kind: 'returnToRun', weeks: 4, startKm: 30, peakKm: 50 }, 'Aerobic base', { kind: 'base' }],
    ['a long off-season with cutbacks', { kind: 'offSeason', weeks: 8, startKm: 40, peakKm: 50, cutbackEvery: 3 }, 'Aerobic base', { kind: 'base' }],
    ['a long flat off-season', { kind: 'offSeason', weeks: 8, startKm: 50, peakKm: 50 }, 'Run maintenance', { kind: 'maintenance' }],
  ])('switches %s to its typical kind', (_, fields, label, patch) => {
    const [finding] = blockFindings(makeBlock({ name: 'Winter', ...fields }));
    const kindLabel = fields.kind === 'offSeason' ? 'Off-season' : 'Return to run';
    expect(finding.detail).toBe(
      `${kindLabel} blocks are meant for up to about 40 km/week, with mostly easy running. At this volume the week gets more runs, but no quality or long-run structure.`,
    );
    expect(finding.title).toBe(`“Winter” runs ${fields.peakKm} km/week as ${kindLabel}`);
    expect(finding.fix).toBe(`Switch it to ${label} (keeps the dates and km), or lower the volume.`);
    expect(finding.blockAction).toEqual({ label: `Switch to ${label}`, patch });
  });
});

describe('block ramp', () => {
  it.each<[string, number[], string | null]>([
    ['a 10 % step of 5 km', [50, 55], null],
    ['a 15 % step of 6 km', [40, 46], 'week 2'],
    ['a 13 % step of only 4 km', [30, 34], null],
    ['the largest step', [40, 46, 46, 58], 'week 4'],
    ['the earlier of equal steps', [40, 50, 50, 62.5], 'week 2'],
    ['a step over the last 3 weeks only', [60, 40, 40, 40, 50], 'week 5'],
    ['a step back up after a cutback', [40, 44, 35, 48], null],
  ])('%s', (_, km, week) => {
    const finding = blockFindings(weeksOf(km)).find((f) => f.rule === 'block-ramp');
    expect(finding?.title.split(' in ')[1] ?? null).toBe(week);
  });

  it.each(['recovery', 'returnToRun'] as const)('spares a %s block', (kind) => {
    expect(ids(weeksOf([20, 30], { kind }))).toEqual([]);
  });

  it('names the week, its km and the step', () => {
    expect(blockFindings(weeksOf([40, 40, 50, 50], { name: 'Build' }))).toEqual([
      {
        id: 'block-ramp:b1',
        rule: 'block-ramp',
        severity: 'info',
        title: '“Build” steps up 25 % in week 3',
        detail:
          'Week 3 plans 50 km, 25 % above the biggest of the weeks before it in the block. Large jumps were linked with injuries in novices; in trained runners the link is weak.',
        fix: 'Spread the ramp over more weeks, or lower the peak.',
        weekStart: '2026-03-16',
        blockId: 'b1',
      },
    ]);
  });
});

describe('block without cutback', () => {
  it.each<[string, Partial<Block>, boolean]>([
    ['a 6-week rising build', { weeks: 6, startKm: 40, peakKm: 50 }, true],
    ['a 5-week rising build', { weeks: 5, startKm: 40, peakKm: 50 }, false],
    ['a build with a cutback rule', { weeks: 6, startKm: 40, peakKm: 50, cutbackEvery: 4 }, false],
    ['a flat build', { weeks: 6, startKm: 50, peakKm: 50 }, false],
    ['a build with a lighter override', { weeks: 6, startKm: 40, peakKm: 50, overrides: { '3': 30 } }, false],
    ['a maintenance block', { kind: 'maintenance', weeks: 6, startKm: 40, peakKm: 50 }, false],
    ['a base block', { kind: 'base', weeks: 6, startKm: 40, peakKm: 50 }, true],
  ])('%s', (_, fields, expected) => {
    expect(ids(makeBlock(fields)).includes('block-no-cutback:b1')).toBe(expected);
  });

  it('offers a cutback every 4th week', () => {
    expect(blockFindings(makeBlock({ name: 'Build', weeks: 6, startKm: 40, peakKm: 50 }))).toEqual([
      {
        id: 'block-no-cutback:b1',
        rule: 'block-no-cutback',
        severity: 'info',
        title: '“Build” builds for 6 weeks without a cutback',
        detail: 'A lighter week every 3–5 weeks lets the training sink in; the plan library uses one every 4th week at about 80 %.',
        fix: 'Add a cutback every 4th week.',
        weekStart: '2026-03-02',
        blockId: 'b1',
        blockAction: { label: 'Cutback every 4th week', patch: { cutbackEvery: 4, cutbackFactor: 0.8 } },
      },
    ]);
  });
});
