import { describe, expect, it } from 'vitest';
import { planFindings } from '../checks/planFindings';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import type { IdMaker, LibraryRequest } from './planLibrary';
import {
  applyBlocksChange,
  applyLibraryPlan,
  blockEndWeek,
  lastDayOfWeekN,
  recoveryAfterRace,
  sliceBlock,
} from './planLibraryPlacement';
import type { GoalDistance } from '../types';

function countingIds(): IdMaker {
  let n = 0;
  return (prefix) => `${prefix}-new${++n}`;
}

// 16 weeks from 22 Dec 2025 to the race week of 6 Apr 2026; with recovery the span ends on 4 May.
const request: LibraryRequest = { distance: 'marathon', weeks: 16, peakKm: 70, currentKm: 40, raceDate: '2026-04-12' };
const apply = (blocks = [makeBlock()], addRecovery = true) => applyLibraryPlan(makePlan({ blocks }), request, { addRecovery }, countingIds());

describe('placing a library plan', () => {
  it('adds the blocks and a recovery block after race week', () => {
    const placed = apply([]);
    expect(placed.added.map((b) => [b.id, b.name])).toEqual([
      ['b-new1', 'Marathon · Base'],
      ['b-new2', 'Marathon · Hills'],
      ['b-new3', 'Marathon · Speed'],
      ['b-new4', 'Marathon · Threshold & endurance'],
      ['b-new5', 'Marathon · Marathon-specific'],
      ['b-new6', 'Marathon · Taper'],
      ['b-new7', 'Recovery'],
    ]);
    expect(placed.added[6]).toMatchObject({ startWeek: '2026-04-13', weeks: 3, startKm: 21, peakKm: 42 });
    expect(placed.blocks).toHaveLength(6);
    expect(placed.change).toEqual({ before: [], after: placed.added });
  });

  it.each([
    ['ends before the span', makeBlock({ id: 'old', startWeek: '2025-12-01', weeks: 3 }), null],
    ['starts when the span ends', makeBlock({ id: 'old', startWeek: '2026-05-04', weeks: 3 }), null],
    ['lies in the ride lane', makeBlock({ id: 'old', lane: 'ride', startWeek: '2026-01-05', weeks: 3 }), null],
  ])('leaves alone a block that %s', (_, block) => {
    const placed = apply([block]);
    expect(placed.removed).toEqual([]);
    expect(placed.trimmed).toEqual([]);
    expect(placed.change.before).toEqual([]);
  });

  it('removes a block inside the span', () => {
    const inside = makeBlock({ id: 'old', startWeek: '2026-01-05', weeks: 4 });
    expect(apply([inside]).removed).toEqual([inside]);
    expect(apply([inside]).change.before).toEqual([inside]);
  });

  it('keeps the two weeks before the span of a block reaching into it, under its id', () => {
    const old = makeBlock({ id: 'old', startWeek: '2025-12-08', weeks: 6, startKm: 40, peakKm: 50 });
    const placed = apply([old]);
    expect(placed.trimmed).toEqual([{ before: old, after: [{ ...old, weeks: 2, startKm: 40, peakKm: 42 }] }]);
    expect(placed.change.before).toEqual([old]);
    expect(placed.change.after.map((b) => b.id)).toEqual(['old', ...placed.added.map((b) => b.id)]);
  });

  it('splits a block covering the whole span into a head with its id and a tail with a new id', () => {
    const old = makeBlock({ id: 'old', kind: 'maintenance', startWeek: '2025-12-15', weeks: 24, startKm: 50, peakKm: 50 });
    const placed = apply([old], false);
    const [head, tail] = placed.trimmed[0].after;
    expect(head).toMatchObject({ id: 'old', startWeek: '2025-12-15', weeks: 1 });
    expect(tail).toMatchObject({ id: 'b-new7', startWeek: '2026-04-13', weeks: 7, kind: 'maintenance' });
    expect(blockEndWeek(tail)).toBe(blockEndWeek(old));
  });

  it('gives the only piece after the span the old id', () => {
    const old = makeBlock({ id: 'old', startWeek: '2026-03-02', weeks: 12 });
    expect(apply([old]).trimmed[0].after.map((b) => [b.id, b.startWeek, b.weeks])).toEqual([['old', '2026-05-04', 3]]);
  });

  it('previews the change on the plan: kept blocks first, then the change', () => {
    const ride = makeBlock({ id: 'ride', lane: 'ride', kind: 'cycling' });
    const old = makeBlock({ id: 'old', startWeek: '2025-12-08', weeks: 6 });
    const inside = makeBlock({ id: 'in', startWeek: '2026-01-05', weeks: 2 });
    const plan = makePlan({ blocks: [old, ride, inside] });
    const placed = applyLibraryPlan(plan, request, { addRecovery: false }, countingIds());
    expect(applyBlocksChange(plan, placed.change).blocks.map((b) => `${b.id} ${b.weeks}`)).toEqual([
      'ride 8',
      'old 2',
      ...placed.added.map((b) => `${b.id} ${b.weeks}`),
    ]);
  });
});

describe('a generated plan for each distance passes its own plan checks', () => {
  it.each<[GoalDistance, number, number, number | undefined]>([
    ['5k', 10, 40, 30],
    ['10k', 12, 55, 40],
    ['half', 14, 60, undefined],
    ['half', 20, 75, 50],
    ['marathon', 18, 95, 60],
    ['marathon', 24, 110, 80],
  ])('%s over %i weeks up to %i km', (distance, weeks, peakKm, currentKm) => {
    const race = makeRace({ date: '2026-09-27', distanceM: { '5k': 5_000, '10k': 10_000, half: 21_097.5, marathon: 42_195 }[distance] });
    const placed = applyLibraryPlan(makePlan({ races: [race] }), { distance, weeks, peakKm, currentKm, raceDate: race.date }, { addRecovery: true }, countingIds());
    const plan = applyBlocksChange(makePlan({ races: [race] }), placed.change);
    expect(planFindings(plan, { today: placed.startWeek })).toEqual([]);
  });
});

describe('slicing', () => {
  const block = makeBlock({ weeks: 8, startKm: 40, peakKm: 61, cutbackEvery: 4, overrides: { '1': 30, '5': 55 }, cutbackWeeks: [1, 5] });

  it('takes km from the ramp without cutback rule and overrides, and moves overrides and cutback weeks along', () => {
    expect(sliceBlock(block, 4, 8, 'tail')).toEqual({
      ...block,
      id: 'tail',
      startWeek: '2026-03-30',
      weeks: 4,
      startKm: 53,
      peakKm: 61,
      overrides: { '1': 55 },
      cutbackWeeks: [1],
    });
    expect(sliceBlock(block, 0, 2, 'b1')).toMatchObject({ startWeek: '2026-03-02', weeks: 2, startKm: 40, peakKm: 32, overrides: { '1': 30 }, cutbackWeeks: [1] });
  });
});

describe('recovery after the race', () => {
  it.each<[GoalDistance, number, number, number, number]>([
    ['5k', 50, 1, 23, 23],
    ['10k', 60, 1, 27, 27],
    ['half', 70, 2, 32, 42],
    ['marathon', 70, 3, 21, 42],
    ['marathon', 150, 3, 45, 60],
    ['half', 150, 2, 60, 60],
    ['marathon', 10, 3, 3, 6],
  ])('%s after a %i km peak', (distance, peakKm, weeks, startKm, lastKm) => {
    expect(recoveryAfterRace(distance, peakKm, '2026-04-13', 'rec')).toEqual({
      id: 'rec',
      lane: 'run',
      kind: 'recovery',
      name: 'Recovery',
      startWeek: '2026-04-13',
      weeks,
      startKm,
      peakKm: lastKm,
      cutbackEvery: null,
      cutbackFactor: 1,
      overrides: {},
    });
  });
});

describe('week ends', () => {
  it.each([
    ['2026-04-08', 1, '2026-04-12'],
    ['2026-04-06', 2, '2026-04-19'],
    ['2026-04-12', 16, '2026-07-26'],
  ])('the Sunday of week %s + %i', (date, n, sunday) => {
    expect(lastDayOfWeekN(date, n)).toBe(sunday);
  });
});
