import { describe, expect, it } from 'vitest';
import { makeBlock } from './fixtures';
import { blockPhase, blockStage, longRunCapKm, longRunMaxMinutes, planLevel } from './planLevel';
import type { BlockFocus, GoalDistance } from '../types';

describe('planLevel', () => {
  it.each([
    ['marathon', 54, 1],
    ['marathon', 55, 2],
    ['marathon', 89.9, 3],
    ['marathon', 110, 5],
    ['half', 40, 2],
    ['10k', 84, 4],
    ['5k', 85, 5],
    ['5k', 0, 1],
  ] as [GoalDistance, number, number][])('%s peaking at %s km is level %i', (distance, peak, level) => {
    expect(planLevel(distance, peak)).toBe(level);
  });
});

describe('long-run limits', () => {
  it.each([
    ['marathon', 2, 330, 32],
    ['marathon', 1, 330, 28],
    ['marathon', 5, 270, 38],
    ['marathon', 5, 300, 36],
    ['half', 3, 330, 21],
    ['5k', 1, 360, 15],
  ] as [GoalDistance, 1 | 2 | 3 | 4 | 5, number, number][])('%s at level %i with easy pace %i caps at %i km', (distance, level, pace, cap) => {
    expect(longRunCapKm(distance, level, pace)).toBe(cap);
  });

  it.each([
    ['a marathon focus', makeBlock({ kind: 'base', focus: { distance: 'marathon' } }), 180],
    ['a 10k focus', makeBlock({ focus: { distance: '10k' } }), 100],
    ['a build block without focus', makeBlock({ kind: 'build' }), 180],
    ['another block without focus', makeBlock({ kind: 'volume' }), 150],
    ['no block', undefined, 150],
  ])('longRunMaxMinutes of %s', (_, block, minutes) => {
    expect(longRunMaxMinutes(block)).toBe(minutes);
  });
});

describe('stage and phase', () => {
  const half = (fields: Partial<BlockFocus>): BlockFocus => ({ distance: 'half', ...fields });
  it.each([
    ['the focus stage and phase', makeBlock({ kind: 'base', focus: half({ stage: 'specific', phase: 'hills' }) }), 'specific', 'hills'],
    ['a base block', makeBlock({ kind: 'base' }), 'general', 'base'],
    ['a speed block', makeBlock({ kind: 'speed' }), 'general', 'speed'],
    ['a build block', makeBlock({ kind: 'build' }), 'specific', 'specific'],
    ['a build block with a general focus', makeBlock({ kind: 'build', focus: half({ stage: 'general' }) }), 'general', 'specific'],
    ['a volume block with a specific focus', makeBlock({ kind: 'volume', focus: half({ stage: 'specific' }) }), 'specific', 'specific'],
    ['a volume block', makeBlock({ kind: 'volume' }), 'general', 'threshold'],
    ['a taper block', makeBlock({ kind: 'taper' }), 'general', 'threshold'],
  ])('%s', (_, block, stage, phase) => {
    expect(blockStage(block)).toBe(stage);
    expect(blockPhase(block)).toBe(phase);
  });
});
