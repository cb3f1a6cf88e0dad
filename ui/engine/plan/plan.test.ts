import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeBlock, makePlan, makeRace } from './fixtures';
import {
  blockAt,
  blockEnd,
  blockWeeklyKm,
  clampBlock,
  commuteKmForWeek,
  isCutbackWeek,
  isMarathonRace,
  laneWeeks,
  newId,
  nextFreeSlot,
  overlappingBlocks,
  planEnd,
} from './plan';

describe('block geometry', () => {
  it.each([
    [makeBlock({ startWeek: '2026-03-02', weeks: 1 }), '2026-03-08'],
    [makeBlock({ startWeek: '2026-12-21', weeks: 2 }), '2027-01-03'],
  ])('ends on the Sunday of its last week', (block, end) => {
    expect(blockEnd(block)).toBe(end);
  });

  it.each([
    ['every 4th week but the last', { weeks: 8, cutbackEvery: 4 }, [3]],
    ['every 3rd week', { weeks: 9, cutbackEvery: 3 }, [2, 5]],
    ['every 1 week means none', { weeks: 6, cutbackEvery: 1 }, []],
    ['no rule means none', { weeks: 6, cutbackEvery: null }, []],
    ['an explicit list replaces the rule', { weeks: 8, cutbackEvery: 4, cutbackWeeks: [0, 5] }, [0, 5]],
    ['an empty list means none', { weeks: 8, cutbackEvery: 4, cutbackWeeks: [] }, []],
    ['an explicit last week counts', { weeks: 4, cutbackWeeks: [3] }, [3]],
  ])('cutback weeks: %s', (_, fields, expected) => {
    const block = makeBlock(fields);
    const cutbacks = Array.from({ length: block.weeks }, (_, i) => i).filter((i) => isCutbackWeek(block, i));
    expect(cutbacks).toEqual(expected);
  });

  it.each([
    ['the ramp with one cutback', { cutbackEvery: 4 }, [40, 43, 47, 37, 50, 53, 57, 60]],
    ['an override that wins', { cutbackEvery: 4, overrides: { '5': 30 } }, [40, 43, 47, 37, 50, 30, 57, 60]],
    ['an override of a cutback week, unrounded', { cutbackEvery: 4, overrides: { '3': 33.3 } }, [40, 43, 47, 33.3, 50, 53, 57, 60]],
    ['no cutbacks', { weeks: 5, startKm: 30, peakKm: 50 }, [30, 35, 40, 45, 50]],
    ['a one-week block at its start km', { weeks: 1, startKm: 30, peakKm: 80 }, [30]],
    ['a first-week cutback at start km × factor', { weeks: 3, startKm: 50, peakKm: 60, cutbackWeeks: [0] }, [40, 50, 60]],
    ['a falling ramp', { weeks: 3, startKm: 60, peakKm: 30, cutbackEvery: null }, [60, 45, 30]],
    ['a cutback that rounds half up', { weeks: 3, startKm: 165, peakKm: 165, cutbackFactor: 0.7, cutbackWeeks: [1] }, [165, 116, 165]],
    ['two ramp weeks around a cutback', { weeks: 3, startKm: 40, peakKm: 50, cutbackWeeks: [1] }, [40, 32, 50]],
  ])('weekly km: %s', (_, fields, expected) => {
    expect(blockWeeklyKm(makeBlock(fields))).toEqual(expected);
  });

  it('clamps overrides and cutback weeks to a shortened block without changing it', () => {
    const block = makeBlock({ weeks: 4, overrides: { '1': 20, '4': 30, '10': 5 }, cutbackWeeks: [1, 3, 4, 7] });
    expect(clampBlock(block)).toEqual({ ...block, overrides: { '1': 20 }, cutbackWeeks: [1, 3] });
    expect(block.overrides).toEqual({ '1': 20, '4': 30, '10': 5 });
    expect(clampBlock(makeBlock({ weeks: 2 }))).not.toHaveProperty('cutbackWeeks');
  });
});

describe('the plan over time', () => {
  it.each([
    [{ '2026-03-09': 0 }, '2026-03-09', 0],
    [{ '2026-03-09': 12.5 }, '2026-03-09', 12.5],
    [{ '2026-03-09': 0 }, '2026-03-16', 40],
  ])('commute km with exceptions %o in week %s', (exceptions, monday, km) => {
    expect(commuteKmForWeek({ kmPerWeek: 40, exceptions }, monday)).toBe(km);
  });

  const plan = makePlan({
    blocks: [
      makeBlock({ id: 'a', startWeek: '2026-03-02', weeks: 3, startKm: 30, peakKm: 40, overrides: { '2': 33 } }),
      makeBlock({ id: 'b', kind: 'taper', startWeek: '2026-03-16', weeks: 2, startKm: 20, peakKm: 20 }),
      makeBlock({ id: 'ride', lane: 'ride', kind: 'cycling', startWeek: '2026-03-09', weeks: 1, startKm: 100, peakKm: 100 }),
    ],
    commute: { kmPerWeek: 50, exceptions: { '2026-03-16': 0 } },
  });

  it('lays the run lane week by week; a later block wins a shared Monday', () => {
    expect(laneWeeks(plan, 'run', '2026-02-25', '2026-03-29')).toEqual([
      { weekStart: '2026-02-23', lane: 'run', km: 0, blockKm: 0, baselineKm: 0, blockId: null, kind: null, weekIndex: null, overridden: false },
      { weekStart: '2026-03-02', lane: 'run', km: 30, blockKm: 30, baselineKm: 0, blockId: 'a', kind: 'build', weekIndex: 0, overridden: false },
      { weekStart: '2026-03-09', lane: 'run', km: 35, blockKm: 35, baselineKm: 0, blockId: 'a', kind: 'build', weekIndex: 1, overridden: false },
      { weekStart: '2026-03-16', lane: 'run', km: 20, blockKm: 20, baselineKm: 0, blockId: 'b', kind: 'taper', weekIndex: 0, overridden: false },
      { weekStart: '2026-03-23', lane: 'run', km: 20, blockKm: 20, baselineKm: 0, blockId: 'b', kind: 'taper', weekIndex: 1, overridden: false },
    ]);
  });

  it('lays a range that starts inside a block and ends before the next one ends', () => {
    const weeks = laneWeeks(plan, 'run', '2026-03-09', '2026-03-16');
    expect(weeks.map((w) => [w.weekStart, w.blockId, w.weekIndex, w.km])).toEqual([
      ['2026-03-09', 'a', 1, 35],
      ['2026-03-16', 'b', 0, 20],
    ]);
    expect(laneWeeks(plan, 'run', '2026-03-30', '2026-04-06').map((w) => w.blockId)).toEqual([null, null]);
  });

  it('adds the commute to every week of the ride lane', () => {
    const weeks = laneWeeks(plan, 'ride', '2026-03-02', '2026-03-16');
    expect(weeks.map((w) => [w.weekStart, w.km, w.blockKm, w.baselineKm, w.blockId])).toEqual([
      ['2026-03-02', 50, 0, 50, null],
      ['2026-03-09', 150, 100, 50, 'ride'],
      ['2026-03-16', 0, 0, 0, null],
    ]);
  });

  it('marks overridden weeks', () => {
    const overlapFree = makePlan({ blocks: [plan.blocks[0]] });
    expect(laneWeeks(overlapFree, 'run', '2026-03-16', '2026-03-16')[0]).toMatchObject({ km: 33, overridden: true });
  });

  it.each([
    ['2026-03-18', 'run', 'a'], // both cover this week: the first in the list
    ['2026-03-25', 'run', 'b'],
    ['2026-03-01', 'run', undefined], // the Sunday before the first block
    ['2026-03-15', 'ride', 'ride'],
    ['2026-03-16', 'ride', undefined],
  ] as const)('blockAt %s on the %s lane is %s', (date, lane, id) => {
    expect(blockAt(plan, lane, date)?.id).toBe(id);
  });

  it.each([
    ['an empty plan', makePlan(), null],
    ['the last block end', plan, '2026-03-29'],
    ['a race after every block', makePlan({ ...plan, races: [makeRace({ date: '2026-04-12' })] }), '2026-04-12'],
    ['a race alone', makePlan({ races: [makeRace({ date: '2026-04-12' })] }), '2026-04-12'],
  ])('planEnd of %s', (_, p, end) => {
    expect(planEnd(p)).toBe(end);
  });

  it('finds the other blocks of the lane that meet a block', () => {
    const touching = makeBlock({ id: 'c', startWeek: '2026-03-30', weeks: 1 });
    const p = makePlan({ blocks: [...plan.blocks, touching] });
    expect(overlappingBlocks(p, plan.blocks[0]).map((b) => b.id)).toEqual(['b']);
    expect(overlappingBlocks(p, plan.blocks[1]).map((b) => b.id)).toEqual(['a']);
    expect(overlappingBlocks(p, touching)).toEqual([]);
  });

  it.each([
    ['a lane without blocks', makePlan(), '2026-03-04', 12, { startWeek: '2026-03-02', weeks: 12 }],
    ['right before a block two weeks later', plan, '2026-02-16', 12, { startWeek: '2026-02-16', weeks: 2 }],
    ['inside blocks: after the last of them', plan, '2026-03-04', 6, { startWeek: '2026-03-30', weeks: 6 }],
    ['with no room left in maxWeeks', makePlan(), '2026-03-04', 0, { startWeek: '2026-03-02', weeks: 1 }],
  ])('nextFreeSlot on %s', (_, p, date, maxWeeks, slot) => {
    expect(nextFreeSlot(p, 'run', date, maxWeeks)).toEqual(slot);
  });

  it('finds no free slot when the lane is covered for five years', () => {
    const long = makePlan({
      blocks: [
        makeBlock({ id: 'x', startWeek: '2026-03-02', weeks: 104 }),
        makeBlock({ id: 'y', startWeek: '2028-02-28', weeks: 104 }),
        makeBlock({ id: 'z', startWeek: '2030-02-25', weeks: 104 }),
      ],
    });
    expect(nextFreeSlot(long, 'run', '2026-03-02', 8)).toBeNull();
  });
});

describe('records', () => {
  afterEach(() => vi.restoreAllMocks());

  it('makes ids from the prefix, the time and a random part', () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    vi.spyOn(Math, 'random').mockReturnValue(0.123456789);
    expect(newId('b')).toBe(`b-${(1_700_000_000_000).toString(36)}${(0.123456789).toString(36).slice(2, 6)}`);
  });

  it.each([
    [42195, true],
    [42000, true],
    [41999, false],
    [null, false],
  ])('a race of %s m is a marathon: %s', (distanceM, marathon) => {
    expect(isMarathonRace(makeRace({ distanceM }))).toBe(marathon);
  });
});
