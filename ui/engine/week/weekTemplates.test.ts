import { describe, expect, it } from 'vitest';
import { makeBlock } from '../plan/fixtures';
import type { PlanLevel } from '../plan/planLevel';
import type { Block, BlockKind, FocusPhase, GoalDistance } from '../types';
import type { TemplateSlot } from './templateSlot';
import {
  applyEmphasis,
  blockTemplate,
  demoteQuality,
  focusTemplates,
  qualityAllowance,
  rideTemplates,
  weekTemplates,
  withLongRun,
} from './weekTemplates';

const sum = (slots: TemplateSlot[]) => slots.reduce((total, slot) => total + slot.share, 0);
const days = (slots: TemplateSlot[]) => slots.map((slot) => [slot.day, slot.type]);
const templateOf = (block: Block) => blockTemplate(block, weekTemplates[block.kind]);

describe('template tables', () => {
  it.each(Object.entries(weekTemplates).filter(([, slots]) => slots.length > 0))('%s shares sum to 1, one slot a day', (_, slots) => {
    expect(sum(slots)).toBeCloseTo(1, 9);
    expect(new Set(slots.map((slot) => slot.day)).size).toBe(slots.length);
  });

  it('keeps Friday free in base and maintenance, and runs Tuesday, Thursday and Sunday off season', () => {
    expect(weekTemplates.base.map((slot) => slot.day)).not.toContain(4);
    expect(weekTemplates.maintenance.map((slot) => slot.day)).not.toContain(4);
    expect(weekTemplates.offSeason.map((slot) => slot.day)).toEqual([1, 3, 6]);
    expect(weekTemplates.cycling).toEqual([]);
    expect(rideTemplates.cycling).toEqual([{ day: 2, type: 'ride', share: 0.35 }, { day: 5, type: 'ride', share: 0.65 }]);
  });

  const phases: FocusPhase[] = ['base', 'hills', 'speed', 'threshold', 'specific'];
  const distances: GoalDistance[] = ['marathon', 'half', '10k', '5k'];
  it.each(phases.flatMap((phase) => distances.map((distance) => [phase, distance] as const)))(
    'the %s template for the %s adds a Sunday long run and sums to 1',
    (phase, distance) => {
      const slots = withLongRun(focusTemplates[phase][distance], distance);
      expect(sum(slots)).toBeCloseTo(1, 9);
      expect(slots.at(-1)).toEqual({ day: 6, type: 'long', share: { marathon: 0.3, half: 0.28, '10k': 0.27, '5k': 0.25 }[distance] });
      expect(slots.map((slot) => slot.q).filter(Boolean).sort()).toEqual([1, 2]);
    },
  );
});

describe('adapting a template', () => {
  it.each([
    [1, 'base', 0],
    [2, 'base', 1],
    [3, 'base', 2],
    [1, 'threshold', 1],
    [2, 'specific', 2],
    [5, 'hills', 2],
  ] as [PlanLevel, FocusPhase, number][])('level %i in phase %s keeps quality up to rank %i', (level, phase, allowance) => {
    expect(qualityAllowance(level, phase)).toBe(allowance);
  });

  it('demotes quality above the allowance; hill sprints become strides', () => {
    expect(demoteQuality(focusTemplates.base.marathon, 0).map((slot) => [slot.type, slot.q])).toEqual([
      ['strides', undefined], ['easy', undefined], ['easy', undefined], ['easy', undefined], ['strides', undefined],
    ]);
    expect(demoteQuality(focusTemplates.base.marathon, 1).map((slot) => slot.type)).toEqual(['hillSprints', 'easy', 'easy', 'easy', 'strides']);
    expect(demoteQuality(focusTemplates.base.marathon, 1)[2]).not.toHaveProperty('q');
  });

  it.each([
    ['threshold', weekTemplates.speed, ['threshold', 'easy', 'threshold', 'easy', 'easy', 'long']],
    ['speed', weekTemplates.threshold, ['intervals', 'easy', 'intervals', 'easy', 'strides', 'long']],
    ['speed', focusTemplates.threshold.half, ['repetitions', 'easy', 'intervals', 'easy', 'strides']],
    ['endurance', weekTemplates.speed, ['mediumLong', 'easy', 'mediumLong', 'easy', 'easy', 'long']],
    ['endurance', focusTemplates.specific.marathon, ['easy', 'mediumLong', 'marathonPace', 'easy', 'strides']],
    ['', weekTemplates.speed, ['intervals', 'easy', 'repetitions', 'easy', 'easy', 'long']],
  ] as const)('the %s emphasis', (emphasis, slots, types) => {
    expect(applyEmphasis(slots, emphasis).map((slot) => slot.type)).toEqual(types);
  });
});

describe('blockTemplate', () => {
  it('keeps the kind template for a block without focus', () => {
    expect(templateOf(makeBlock({ kind: 'volume' }))).toBe(weekTemplates.volume);
  });

  it('demotes and fits a level-1 marathon base block to four runs', () => {
    const slots = templateOf(makeBlock({ kind: 'base', peakKm: 50, focus: { distance: 'marathon', phase: 'base' } }));
    expect(days(slots)).toEqual([[1, 'strides'], [3, 'easy'], [5, 'strides'], [6, 'long']]);
    expect(slots.map((slot) => slot.share)).toEqual([
      expect.closeTo(0.239, 3), expect.closeTo(0.239, 3), expect.closeTo(0.223, 3), 0.3,
    ]);
  });

  it.each([
    ['marathon', 'threshold'],
    ['5k', 'threshold'],
    ['10k', 'threshold'],
    ['half', 'halfMarathonPace'],
  ] as const)('gives a %s taper %s on Thursday', (distance, thursday) => {
    const slots = templateOf(makeBlock({ kind: 'taper', focus: { distance } }));
    expect(slots.find((slot) => slot.day === 3)?.type).toBe(thursday);
    expect(slots.find((slot) => slot.day === 1)?.type).toBe('intervals');
  });

  it.each([
    ['an explicit block count', makeBlock({ kind: 'build', peakKm: 100, runsPerWeek: 5, focus: { distance: 'half', runsPerWeek: 4 } }), 5],
    ['the focus count', makeBlock({ kind: 'build', peakKm: 100, focus: { distance: 'half', runsPerWeek: 4 } }), 4],
    ['the level count', makeBlock({ kind: 'build', peakKm: 100, focus: { distance: 'half' } }), 6],
    ['a maintenance block with focus', makeBlock({ kind: 'maintenance', peakKm: 30, focus: { distance: '10k' } }), 4],
    ['a recovery block with focus, not fitted', makeBlock({ kind: 'recovery', peakKm: 30, focus: { distance: '10k', runsPerWeek: 2 } }), 4],
  ])('takes %s', (_, block, runs) => {
    expect(templateOf(block)).toHaveLength(runs);
    expect(sum(templateOf(block))).toBeCloseTo(1, 9);
  });

  it('takes the phase template of a focused build block', () => {
    const slots = templateOf(makeBlock({ kind: 'build', peakKm: 95, focus: { distance: 'marathon', phase: 'threshold' } }));
    expect(days(slots)).toEqual([[1, 'threshold'], [2, 'mediumLong'], [3, 'progression'], [4, 'easy'], [5, 'strides'], [6, 'long']]);
  });

  it.each(['build', 'volume', 'base', 'speed', 'threshold'] as BlockKind[])('never changes the %s template it is given', (kind) => {
    const before = JSON.stringify(weekTemplates);
    templateOf(makeBlock({ kind, focus: { distance: 'half', emphasis: 'endurance' } }));
    expect(JSON.stringify(weekTemplates)).toBe(before);
  });
});
