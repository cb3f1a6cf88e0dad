import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan } from '../plan/fixtures';
import { longRunProgression, marathonBuildBlocks, marathonLongRunCapKm, plannedLongRunKm, type ProgressionWeek } from './longRunProgression';
import type { Block } from '../types';

const week = (km: number, fields: Partial<ProgressionWeek> = {}): ProgressionWeek => ({ km, capKm: 32, cutback: false, longShare: 0.3, ...fields });

describe('longRunProgression', () => {
  it('reaches the peak in two late weeks and climbs to them by at most 9 %', () => {
    expect(longRunProgression(Array.from({ length: 6 }, () => week(90)), 2)).toEqual([null, null, 29, 31.5, null, 32]);
  });

  it('leaves every week to the template share when no week can hold the peak', () => {
    expect(longRunProgression(Array.from({ length: 6 }, () => week(60)), 3)).toEqual(Array(6).fill(null));
  });

  it.each([
    ['a cutback week', { cutback: true }],
    ['a week without a long run', { longShare: 0 }],
  ])('takes no peak in %s', (_, fields) => {
    const weeks = [week(90), week(90), week(90), week(90, fields)];
    // Week 2 takes the peak instead, held by the forward limit to 9 % over week 1.
    expect(longRunProgression(weeks, 1)).toEqual([null, 29, 31.5, null]);
  });

  it('never takes week 0 as a peak week', () => {
    expect(longRunProgression([week(90), week(30, { cutback: true })], 1)).toEqual([null, null]);
  });

  it('holds every long run of a long build within the growth limit', () => {
    const weeks = Array.from({ length: 16 }, (_, i) => week(60 + 3 * i, { cutback: i % 4 === 3 }));
    const planned = longRunProgression(weeks, 4);
    const longRun = planned.map((km, i) => km ?? Math.min(weeks[i].km * 0.3, 32));
    longRun.forEach((km, i) => {
      if (i === 0 || planned[i] === null) return;
      const longestBefore = Math.max(...longRun.slice(Math.max(0, i - 4), i));
      expect(km, `week ${i}`).toBeLessThanOrEqual(Math.ceil(longestBefore * 1.09 * 2) / 2);
      expect(km, `week ${i}`).toBeLessThanOrEqual(Math.min(32, weeks[i].km * 0.4) + 0.5);
    });
    expect(planned.filter((km) => km === 32).length).toBeGreaterThan(0);
  });
});

describe('marathon builds', () => {
  const marathon = { distance: 'marathon' as const, phase: 'specific' as const };
  const a = makeBlock({ id: 'a', kind: 'build', startWeek: '2026-03-02', weeks: 4, startKm: 80, peakKm: 90, focus: marathon });
  const b = makeBlock({ id: 'b', kind: 'build', startWeek: '2026-03-30', weeks: 4, startKm: 90, peakKm: 100, focus: marathon });
  const taper = makeBlock({ id: 't', kind: 'taper', startWeek: '2026-04-27', weeks: 2, focus: { distance: 'marathon' } });
  const gap = makeBlock({ id: 'g', kind: 'build', startWeek: '2026-05-18', weeks: 4, focus: marathon });
  const half = makeBlock({ id: 'h', kind: 'build', startWeek: '2026-02-02', weeks: 4, focus: { distance: 'half' } });
  const plan = makePlan({ blocks: [gap, b, taper, a, half] });
  const ids = (blocks: Block[]) => blocks.map((block) => block.id);

  it.each([
    [a, ['a', 'b']],
    [b, ['a', 'b']],
    [gap, ['g']],
    [taper, []],
    [half, []],
    [makeBlock({ id: 'r', lane: 'ride', kind: 'cycling', focus: marathon }), []],
  ])('chains back-to-back marathon blocks around %s', (block, chain) => {
    expect(ids(marathonBuildBlocks(plan, block))).toEqual(chain);
  });

  it.each([
    [a, 0, 29.5],
    [a, 1, 32],
    [a, 2, null],
    [a, 3, 32],
    [b, 1, 32],
    [b, 2, null],
    [b, 3, 32],
    [b, 4, null],
    [half, 0, null],
  ])('plans the long run of %s in week %i', (block, weekIndex, km) => {
    expect(plannedLongRunKm(plan, block, weekIndex, { vdot: 50 })).toBe(km);
  });

  it.each([
    [330, 32],
    [360, 30],
    [400, 27],
  ])('caps the marathon long run at an easy pace of %i s/km at %s km', (pace, km) => {
    expect(marathonLongRunCapKm(pace)).toBe(km);
  });
});
