import { describe, expect, it } from 'vitest';
import { makeBlock } from '../plan/fixtures';
import { paceMid, trainingPaces } from '../paces/paces';
import { adjustRunCount, fitRunsPerWeek, resolveSessionType, runsPerWeekFor } from './runCount';
import type { BlockKind } from '../types';
import type { TemplateSlot } from './templateSlot';
import { weekTemplates } from './weekTemplates';

const days = (slots: TemplateSlot[]) => slots.map((slot) => [slot.day, slot.type]);
const easyPace = 331;

describe('fitRunsPerWeek', () => {
  it.each([
    [6, [], [[1, 'intervals'], [2, 'easy'], [3, 'thresholdOrMP'], [4, 'strides'], [5, 'easy'], [6, 'long']]],
    [7, [0], [[0, 'easy'], [1, 'intervals'], [2, 'easy'], [3, 'thresholdOrMP'], [4, 'strides'], [5, 'easy'], [6, 'long']]],
    [5, [], [[1, 'intervals'], [2, 'easy'], [3, 'thresholdOrMP'], [4, 'strides'], [6, 'long']]],
    [3, [], [[1, 'intervals'], [3, 'thresholdOrMP'], [6, 'long']]],
    [2, [], [[3, 'thresholdOrMP'], [6, 'long']]],
    [1, [], [[3, 'thresholdOrMP'], [6, 'long']]], // limited to 2
    [9, [], [[0, 'easy'], [1, 'intervals'], [2, 'easy'], [3, 'thresholdOrMP'], [4, 'strides'], [5, 'easy'], [6, 'long']]],
  ] as [number, number[], unknown[]][])('fits the build template to %i runs avoiding %o', (count, avoid, expected) => {
    const slots = fitRunsPerWeek(weekTemplates.build, count, avoid);
    expect(days(slots)).toEqual(expected);
    expect(slots.reduce((sum, slot) => sum + slot.share, 0)).toBeCloseTo(1, 9);
    expect(slots.find((slot) => slot.type === 'long')?.share).toBe(0.3);
  });

  it('adds easy runs in the fill order, skipping avoided days unless seven runs are asked for', () => {
    expect(days(fitRunsPerWeek(weekTemplates.offSeason, 6, [4]))).toEqual([[0, 'easy'], [1, 'easy'], [2, 'easy'], [3, 'easy'], [5, 'easy'], [6, 'easy']]);
    expect(days(fitRunsPerWeek(weekTemplates.offSeason, 4))).toEqual([[1, 'easy'], [3, 'easy'], [4, 'easy'], [6, 'easy']]);
  });

  it('gives an added run the smallest easy share when that is below 0.12', () => {
    const slots = fitRunsPerWeek([{ day: 1, type: 'easy', share: 0.1 }, { day: 6, type: 'long', share: 0.9 }], 3);
    expect(slots.map((slot) => slot.share)).toEqual([expect.closeTo(0.05, 9), expect.closeTo(0.05, 9), 0.9]);
  });

  it('removes the highest rank number once no easy-type slot is left; an unranked slot counts as 0', () => {
    const slots: TemplateSlot[] = [
      { day: 1, type: 'threshold', share: 0.2, q: 1 },
      { day: 3, type: 'intervals', share: 0.2, q: 2 },
      { day: 4, type: 'hills', share: 0.1 },
      { day: 6, type: 'long', share: 0.5 },
    ];
    expect(days(fitRunsPerWeek(slots, 3))).toEqual([[1, 'threshold'], [4, 'hills'], [6, 'long']]);
    expect(days(fitRunsPerWeek(slots, 2))).toEqual([[4, 'hills'], [6, 'long']]);
  });

  it('never removes a long run', () => {
    const longs: TemplateSlot[] = [1, 3, 6].map((day) => ({ day, type: 'long', share: 1 / 3 }));
    expect(fitRunsPerWeek(longs, 2)).toHaveLength(3);
  });
});

describe('runsPerWeekFor and adjustRunCount', () => {
  it('reads the easy pace of VDOT 50 as about 331 s/km', () => {
    expect(paceMid(trainingPaces(50).E)).toBeCloseTo(easyPace, 0);
  });

  it.each([
    ['a build block at 30 km', makeBlock({ kind: 'build' }), 30, [[1, 'intervals'], [3, 'thresholdOrMP'], [6, 'long']]],
    ['a build block at 50 km', makeBlock({ kind: 'build' }), 50, [[1, 'intervals'], [2, 'easy'], [3, 'thresholdOrMP'], [4, 'strides'], [6, 'long']]],
    ['a build block at 70 km', makeBlock({ kind: 'build' }), 70, [[1, 'intervals'], [2, 'easy'], [3, 'thresholdOrMP'], [4, 'strides'], [5, 'easy'], [6, 'long']]],
    ['an explicit count', makeBlock({ kind: 'build', runsPerWeek: 7 }), 30, [[0, 'easy'], [1, 'intervals'], [2, 'easy'], [3, 'thresholdOrMP'], [4, 'strides'], [5, 'easy'], [6, 'long']]],
  ])('%s', (_, block, km, expected) => {
    expect(days(adjustRunCount(block, weekTemplates.build, km, easyPace, []))).toEqual(expected);
  });

  it.each([
    ['build', [3, 4, 6]],
    ['volume', [3, 4, 6]],
    ['base', [3, 4, 6]],
    ['maintenance', [3, 4, 6]],
    ['speed', [3, 4, 6]],
    ['threshold', [3, 4, 6]],
    ['returnToRun', [4, 4, 6]],
    ['recovery', [4, 4, 6]],
    ['taper', [4, 4, 6]],
    ['offSeason', [3, 4, 6]],
  ] as [BlockKind, number[]][])('runs a %s block 20, 40 and 60 km weeks with %o runs', (kind, runs) => {
    const counts = [20, 40, 60].map((km) => adjustRunCount(makeBlock({ kind }), weekTemplates[kind], km, easyPace, []).length);
    expect(counts).toEqual(runs);
  });

  it('shares the week evenly among the easy runs after a change', () => {
    const slots = adjustRunCount(makeBlock({ kind: 'build' }), weekTemplates.build, 30, easyPace, []);
    expect(slots.map((slot) => slot.share)).toEqual([expect.closeTo(0.339, 3), expect.closeTo(0.361, 3), 0.3]);
    const fifty = adjustRunCount(makeBlock({ kind: 'build' }), weekTemplates.build, 50, easyPace, []);
    expect(fifty[1].share).toBeCloseTo((0.14 * 0.7) / 0.59, 9);
  });

  it('keeps a week unchanged when the count already fits', () => {
    expect(adjustRunCount(makeBlock({ kind: 'build' }), weekTemplates.build, 70, easyPace, [])).toBe(weekTemplates.build);
    expect(adjustRunCount(makeBlock({ kind: 'cycling' }), [], 70, easyPace, [])).toEqual([]);
  });

  it.each([20, 25, 30, 35, 40])('keeps a recovery block at 4 runs at %i km', (km) => {
    expect(adjustRunCount(makeBlock({ kind: 'recovery' }), weekTemplates.recovery, km, easyPace, [])).toBe(weekTemplates.recovery);
  });

  it('keeps a ride day and Monday free when adding runs', () => {
    const block = makeBlock({ kind: 'offSeason', runsPerWeek: 6 });
    expect(adjustRunCount(block, weekTemplates.offSeason, 30, easyPace, [2]).map((slot) => slot.day)).toEqual([1, 2, 3, 4, 5, 6]);
    expect(adjustRunCount(block, weekTemplates.offSeason, 30, easyPace, [0]).map((slot) => slot.day)).toEqual([0, 1, 2, 3, 5, 6]);
  });

  it.each([
    ['an explicit block count', makeBlock({ runsPerWeek: 5, focus: { distance: '5k', runsPerWeek: 3 } }), 6, true, 0.3, 200, 5],
    ['the focus count', makeBlock({ focus: { distance: '5k', runsPerWeek: 3 } }), 6, true, 0.3, 200, 3],
    ['a focus at low volume keeps the template', makeBlock({ focus: { distance: '5k' } }), 6, true, 0.3, 20, 6],
    ['a focus at high volume', makeBlock({ focus: { distance: 'marathon' } }), 5, true, 0.3, 120, 7],
    ['no focus, volume over 10', makeBlock({ kind: 'volume' }), 6, true, 0.3, 41, 4],
    ['no focus, at most 6', makeBlock({ kind: 'volume' }), 6, true, 0.3, 150, 6],
    ['no focus, at least 3', makeBlock({ kind: 'volume' }), 6, true, 0.3, 5, 3],
    ['a taper floor of at most 4', makeBlock({ kind: 'taper' }), 6, true, 0.18, 5, 4],
    ['an off-season floor of its 3 runs', makeBlock({ kind: 'offSeason' }), 3, false, 0, 5, 3],
    ['exactly one easy run of 75 minutes', makeBlock({ kind: 'volume' }), 6, false, 0, (75 * 60) / easyPace, 3],
  ])('%s', (_, block, size, hasLong, longShare, km, runs) => {
    expect(runsPerWeekFor(block, size, hasLong, longShare, km, easyPace)).toBe(runs);
  });
});

describe('resolveSessionType', () => {
  it.each([
    ['mediumLong', 0, 11.9, 'easy'],
    ['mediumLong', 0, 12, 'mediumLong'],
    ['thresholdOrMP', 2, 10, 'threshold'],
    ['thresholdOrMP', 3, 10, 'marathonPace'],
    ['intervalsOrThreshold', 0, 10, 'intervals'],
    ['intervalsOrThreshold', 1, 10, 'threshold'],
    ['long', 1, 30, 'long'],
  ] as const)('%s in week %i with %s km is %s', (type, weekIndex, km, resolved) => {
    expect(resolveSessionType(type, weekIndex, km)).toBe(resolved);
  });
});
