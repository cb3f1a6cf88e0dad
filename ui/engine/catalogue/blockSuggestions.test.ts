import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan } from '../plan/fixtures';
import type { Block, BlockKind, Lane } from '../types';
import { changeBlockKind, suggestBlockSettings } from './blockSuggestions';

describe('suggestBlockSettings', () => {
  it.each<[string, Lane, BlockKind, { prevKm?: number | null; recentKm?: number | null }, object]>([
    ['a base block after one that ended at 52 km', 'run', 'base', { prevKm: 52, recentKm: 70 }, { startKm: 50, peakKm: 75, basis: 'previous block' }],
    ['a taper from 80 recent km', 'run', 'taper', { recentKm: 80 }, { startKm: 80, peakKm: 50, basis: 'recent weeks' }],
    ['a previous block of 0 km, so the recent km', 'run', 'build', { prevKm: 0, recentKm: 42 }, { startKm: 40, peakKm: 60, basis: 'recent weeks' }],
    ['no volume at all', 'run', 'base', {}, { startKm: 45, peakKm: 65, basis: 'template' }],
    ['a recovery block, whatever the recent km', 'run', 'recovery', { prevKm: 90, recentKm: 90 }, { startKm: 20, peakKm: 40, basis: 'template' }],
    ['a return-to-run block', 'run', 'returnToRun', { recentKm: 90 }, { startKm: 15, peakKm: 35, basis: 'template' }],
    ['an off-season block', 'run', 'offSeason', { recentKm: 90 }, { startKm: 25, peakKm: 25, basis: 'template' }],
    ['a ride-lane block', 'ride', 'cycling', { prevKm: 150, recentKm: 150 }, { startKm: 80, peakKm: 220, basis: 'template' }],
  ])('suggests for %s', (_name, lane, kind, volumes, expected) => {
    expect(suggestBlockSettings(lane, kind, volumes)).toMatchObject(expected);
  });

  it('always takes the length and cutbacks from the catalogue', () => {
    expect(suggestBlockSettings('run', 'speed', { prevKm: 52 })).toEqual({
      weeks: 8, cutbackEvery: 3, cutbackFactor: 0.8, startKm: 50, peakKm: 60, basis: 'previous block',
    });
  });

  it('has no suggestion for a kind the lane lacks', () => {
    expect(suggestBlockSettings('ride', 'build', { recentKm: 50 })).toBeNull();
  });
});

describe('changeBlockKind', () => {
  // Four weeks ending on Sunday 1 Feb 2026 at 52 km.
  const before = makeBlock({ id: 'before', kind: 'base', startWeek: '2026-01-05', weeks: 4, startKm: 40, peakKm: 52 });
  const block = (startWeek: string, fields: Partial<Block> = {}) =>
    makeBlock({ id: 'this', kind: 'threshold', name: 'Threshold', startWeek, weeks: 6, startKm: 55, peakKm: 70, cutbackEvery: 4, ...fields });

  it.each([
    ['two empty weeks', '2026-02-16', { startKm: 50, peakKm: 75 }],
    ['three empty weeks', '2026-02-23', { startKm: 60, peakKm: 85 }],
  ])('after %s between the blocks, starts from the previous block or the recent km', (_name, startWeek, volumes) => {
    const own = block(startWeek);
    expect(changeBlockKind(makePlan({ blocks: [before, own] }), own, 'base', 60)).toMatchObject({ kind: 'base', name: 'Aerobic base', ...volumes });
  });

  it('ignores a previous block of the other lane', () => {
    const own = block('2026-02-02');
    const plan = makePlan({ blocks: [{ ...before, lane: 'ride' }, own] });
    expect(changeBlockKind(plan, own, 'base', null)).toMatchObject({ startKm: 45, peakKm: 65 });
  });

  it.each([
    ['caps the peak at the next block’s start plus 10 %, to the nearest 5', 'build', 50, { startKm: 50, peakKm: 65 }],
    ['caps it at the start when the start is higher', 'build', 70, { startKm: 70, peakKm: 70 }],
    ['leaves a taper uncapped', 'taper', 100, { startKm: 100, peakKm: 65 }],
  ] as const)('%s', (_name, kind, recentKm, volumes) => {
    const own = block('2026-03-02', { weeks: 8 });
    const next = makeBlock({ id: 'next', startWeek: '2026-04-27', startKm: 60, peakKm: 60 });
    expect(changeBlockKind(makePlan({ blocks: [own, next] }), own, kind, recentKm)).toMatchObject(volumes);
  });

  it('re-fits the block over the same weeks and clears its overrides, focus and runs per week', () => {
    const own = block('2026-03-02', {
      overrides: { '2': 40 }, focus: { distance: 'marathon' }, runsPerWeek: 5, notes: 'Spring', cutbackWeeks: [3],
    });
    expect(changeBlockKind(makePlan({ blocks: [own] }), own, 'speed', 60)).toEqual({
      id: 'this', lane: 'run', kind: 'speed', name: 'Speed / VO2max', startWeek: '2026-03-02', weeks: 6,
      startKm: 60, peakKm: 70, cutbackEvery: 3, cutbackFactor: 0.8, overrides: {}, notes: 'Spring', cutbackWeeks: [3],
    });
  });

  it('keeps name, volumes and cutbacks for a kind the catalogue lacks for the lane, but still clears the rest', () => {
    const own = block('2026-03-02', { overrides: { '1': 30 }, focus: { distance: '10k' }, runsPerWeek: 4, cutbackFactor: 0.75 });
    const changed = changeBlockKind(makePlan({ blocks: [own] }), own, 'cycling', 60);
    expect(changed).toEqual({ ...block('2026-03-02', { cutbackFactor: 0.75 }), kind: 'cycling' });
  });
});
