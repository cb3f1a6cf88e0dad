import { afterEach, describe, expect, it, vi } from 'vitest';
import { blockWeeklyKm } from '../plan/plan';
import { type IdMaker, type LibraryRequest, fitIdMaker, generateLibraryPlan, libraryIdMaker, suggestPeakKm } from './planLibrary';
import type { GoalDistance } from '../types';

/** Ids b1, b2, ... so that generated plans compare as plain data. */
function countingIds(): IdMaker {
  let n = 0;
  return (prefix) => `${prefix}${++n}`;
}

const marathon: LibraryRequest = { distance: 'marathon', weeks: 16, peakKm: 70, currentKm: 40, raceDate: '2026-04-12' };
const generate = (fields: Partial<LibraryRequest> = {}) => generateLibraryPlan({ ...marathon, ...fields }, countingIds());
const summary = (fields: Partial<LibraryRequest> = {}) =>
  generate(fields).blocks.map((b) => [b.name, b.kind, b.startWeek, b.weeks, b.startKm, b.peakKm, b.cutbackEvery]);

describe('library plan', () => {
  it('lays out a 16-week marathon from 40 to 70 km', () => {
    const plan = generate();
    expect(summary()).toEqual([
      ['Marathon · Base', 'base', '2025-12-22', 3, 40, 45, 3],
      ['Marathon · Hills', 'speed', '2026-01-12', 2, 47, 49, null],
      ['Marathon · Speed', 'speed', '2026-01-26', 2, 52, 54, null],
      ['Marathon · Threshold & endurance', 'volume', '2026-02-09', 3, 56, 61, 3],
      ['Marathon · Marathon-specific', 'build', '2026-03-02', 4, 63, 70, 4],
      ['Marathon · Taper', 'taper', '2026-03-30', 2, 49, 32, null],
    ]);
    expect(plan).toMatchObject({ band: 3, bandName: 'Advanced', startWeek: '2025-12-22', warnings: [] });
    expect(plan.blocks.map((b) => b.id)).toEqual(['b1', 'b2', 'b3', 'b4', 'b5', 'b6']);
    expect(plan.blocks[0]).toEqual({
      id: 'b1',
      lane: 'run',
      kind: 'base',
      name: 'Marathon · Base',
      startWeek: '2025-12-22',
      weeks: 3,
      startKm: 40,
      peakKm: 45,
      cutbackEvery: 3,
      cutbackFactor: 0.8,
      overrides: {},
      focus: { distance: 'marathon', stage: 'general', phase: 'base' },
    });
    expect(plan.blocks[5]).toMatchObject({ cutbackFactor: 1, focus: { distance: 'marathon', stage: 'specific', phase: 'specific' } });
  });

  it('drops the optional phases of a short low-volume marathon and warns', () => {
    const plan = generate({ weeks: 10, peakKm: 50, currentKm: undefined });
    expect(plan.band).toBe(1);
    expect(plan.blocks.map((b) => [b.name, b.weeks])).toEqual([
      ['Marathon · Base', 3],
      ['Marathon · Threshold & endurance', 2],
      ['Marathon · Marathon-specific', 3],
      ['Marathon · Taper', 2],
    ]);
    expect(plan.blocks[3]).toMatchObject({ startKm: 35, peakKm: 23 });
    expect(plan.warnings).toEqual(['A marathon at low volume needs time: 16+ weeks are safer than 10.']);
  });

  it('cuts a long plan to 24 weeks and warns about a big jump from the current volume', () => {
    const plan = generate({ distance: 'half', weeks: 30, peakKm: 60, currentKm: 30, raceDate: '2026-10-04' });
    expect(plan.blocks.reduce((sum, b) => sum + b.weeks, 0)).toBe(24);
    expect(plan.warnings).toEqual([
      'Plans run 10–24 weeks; using 24.',
      'Peak 60 km is 100 % above your current 30 km/week; 24 weeks may be short for that jump (rule of thumb). Lower the peak or pick a longer plan.',
    ]);
  });

  it.each<[string, Partial<LibraryRequest>, string[]]>([
    ['a jump of 1.5 × in 12 weeks', { weeks: 12, peakKm: 60, currentKm: 40 }, []],
    ['a jump over 1.5 × in 12 weeks', { weeks: 12, peakKm: 61, currentKm: 40 }, ['Peak 61 km is 53 % above your current 40 km/week; 12 weeks may be short for that jump (rule of thumb). Lower the peak or pick a longer plan.']],
    ['a jump of 1.8 × in 13 weeks', { weeks: 13, peakKm: 72, currentKm: 40 }, []],
    ['a rounded number of weeks', { weeks: 15.5, peakKm: 60 }, ['Plans run 10–24 weeks; using 16.']],
  ])('warnings for %s', (_, fields, warnings) => {
    expect(generate(fields).warnings).toEqual(warnings);
  });

  it.each<[GoalDistance, number, number, [number, number, number]]>([
    ['marathon', 20, 95, [3, 76, 38]],
    ['marathon', 15, 95, [2, 67, 43]],
    ['half', 14, 60, [2, 42, 27]],
    ['half', 13, 60, [1, 36, 36]],
    ['10k', 12, 50, [1, 30, 30]],
    ['5k', 12, 10, [1, 9, 9]],
  ])('the taper of a %s of %i weeks at %i km', (distance, weeks, peakKm, [taperWeeks, startKm, lastKm]) => {
    const taper = generate({ distance, weeks, peakKm }).blocks.at(-1);
    expect(taper).toMatchObject({ kind: 'taper', weeks: taperWeeks, startKm, peakKm: lastKm });
  });

  it('ramps from 15 km when the peak asked for is lower, starting at 0.7 × the peak without a current volume', () => {
    const blocks = generate({ distance: '5k', weeks: 10, peakKm: 8, currentKm: undefined }).blocks;
    expect(blocks[0].startKm).toBe(11);
    expect(blocks.at(-2)?.peakKm).toBe(15);
  });

  it('starts at half the peak at the least', () => {
    expect(generate({ currentKm: 20 }).blocks[0].startKm).toBe(35);
  });

  it('carries the emphasis (not in the base phase) and the run count into the focus', () => {
    const focus = generate({ emphasis: 'endurance', runsPerWeek: 5 }).blocks.map((b) => b.focus);
    expect(focus[0]).toEqual({ distance: 'marathon', stage: 'general', phase: 'base', runsPerWeek: 5 });
    expect(focus[1]).toEqual({ distance: 'marathon', stage: 'general', phase: 'hills', emphasis: 'endurance', runsPerWeek: 5 });
    expect(focus[4]).toEqual({ distance: 'marathon', stage: 'specific', phase: 'specific', emphasis: 'endurance', runsPerWeek: 5 });
    expect(focus[5]).toEqual({ distance: 'marathon', stage: 'specific', phase: 'specific' });
  });

  it('gives a phase block of 5 weeks or more a cutback in its 4th week, and none to shorter ones', () => {
    const phases = generate({ weeks: 24, peakKm: 80 }).blocks.filter((b) => b.kind !== 'taper');
    expect(phases.map((b) => b.weeks)).toEqual([4, 3, 3, 6, 6]);
    for (const block of phases) {
      const km = blockWeeklyKm(block);
      const drops = km.flatMap((week, i) => (i > 0 && week < km[i - 1] ? [i] : []));
      expect(drops).toEqual(block.weeks >= 5 ? [3] : []);
    }
  });
});

describe('id makers', () => {
  afterEach(() => vi.restoreAllMocks());

  it('count within one maker on a clock that does not move', () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    const lib = libraryIdMaker();
    expect([lib('b'), lib('b'), lib('r')]).toEqual(['b-lib-loyw3v28-0', 'b-lib-loyw3v28-1', 'r-lib-loyw3v28-2']);
    expect(fitIdMaker()('b')).toBe('b-fit-loyw3v28-0');
    expect(generateLibraryPlan(marathon).blocks.map((b) => b.id).at(-1)).toBe('b-lib-loyw3v28-5');
  });
});

describe('peak suggestion', () => {
  it.each<[GoalDistance, number | undefined, number | undefined, number, string]>([
    ['marathon', 40, 12_600, 60, 'typical peak for your goal time (rule of thumb)'],
    ['half', undefined, 5_400, 65, 'typical peak for your goal time (rule of thumb)'],
    ['10k', 30, undefined, 40, '30 % above your current volume'],
    ['5k', undefined, undefined, 50, 'a moderate default'],
    ['marathon', 80, 14_400, 80, 'your current volume'],
    ['marathon', 40, 9_000, 65, 'typical peak for your goal time (rule of thumb), capped at 60 % above your current 40 km/week'],
    ['5k', 0, undefined, 50, 'a moderate default'],
  ])('%s, current %s km, goal %s s: %i km', (distance, current, goal, km, reason) => {
    expect(suggestPeakKm(distance, current, goal)).toEqual({ km, reason });
  });
});
