import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import { blockWeeklyKm } from '../plan/plan';
import type { Goal, Plan } from '../types';
import { mergePlanFile, planHoldsMerge } from './mergePlanFile';
import { parsePlanFile } from './parsePlanFile';
import { buildPlanFile, planFileFromParts, shareFileText } from './planFile';

function counterIds(): (prefix: string) => string {
  let n = 0;
  return (prefix) => `${prefix}-${++n}`;
}

const coach: Plan = makePlan({
  blocks: [
    makeBlock({ id: 'base', kind: 'base', name: 'Base', startWeek: '2026-03-02', weeks: 4, startKm: 40, peakKm: 50 }),
    makeBlock({ id: 'build', name: 'Build', startWeek: '2026-03-30', weeks: 6, startKm: 50, peakKm: 65 }),
  ],
  races: [makeRace({ id: 'half', name: 'Harbour Half', date: '2026-05-10', distanceM: 21_097.5 })],
  goals: [{ kind: 'race', id: 'g-half', label: '1:35:00 at Harbour Half', raceId: 'half', targetTimeS: 5700 }],
});

const longTerm: Goal = { kind: 'longTerm', id: 'lt', label: 'Sub 3', distanceM: 42_195, targetTimeS: 10_800, byDate: '2027-04-01' };
const athlete: Plan = makePlan({
  blocks: [
    makeBlock({ id: 'old', name: 'Old build', startWeek: '2026-02-02', weeks: 20, startKm: 30, peakKm: 70, cutbackEvery: 4 }),
    makeBlock({ id: 'inside', name: 'Inside', startWeek: '2026-03-09', weeks: 2 }),
    makeBlock({ id: 'bike', lane: 'ride', kind: 'cycling', name: 'Bike', startWeek: '2026-03-02', weeks: 8 }),
  ],
  races: [
    makeRace({ id: 'own10k', name: 'Own 10K', date: '2026-04-05', distanceM: 10_000 }),
    makeRace({ id: 'fondo', lane: 'ride', name: 'Gran Fondo', date: '2026-04-12', distanceM: 120_000 }),
    makeRace({ id: 'autumn', name: 'Autumn Marathon', date: '2026-10-04' }),
  ],
  goals: [
    { kind: 'race', id: 'g-own', label: 'Sub 40', raceId: 'own10k', targetTimeS: 2400 },
    { kind: 'race', id: 'g-autumn', label: 'Sub 3', raceId: 'autumn', targetTimeS: 10_800 },
    longTerm,
  ],
  commute: { kmPerWeek: 40, exceptions: { '2026-03-09': 0 } },
});

describe('a plan file from build to merge', () => {
  const built = buildPlanFile(coach, '2026-03-04', '2026-05-10', { exportedAt: '2026-02-27', from: 'Coach Ann', title: 'Harbour Half' });
  const text = shareFileText(built);
  const received = parsePlanFile(text, '2026-02-27');
  const merge = mergePlanFile(athlete, received, counterIds());

  it('reads back exactly what was written', () => {
    expect(received).toEqual(built);
    expect(shareFileText(received)).toBe(text);
    expect([received.startWeek, received.endWeek]).toEqual(['2026-03-02', '2026-05-04']);
  });

  it('replaces the window of the run lane, keeping the outer parts of an own block', () => {
    expect([merge.from, merge.to]).toEqual(['2026-03-02', '2026-05-04']);
    expect(merge.before.blocks.map((b) => b.id)).toEqual(['old', 'inside']);
    expect(merge.after.blocks.map((b) => [b.id, b.name, b.startWeek, b.weeks])).toEqual([
      ['old', 'Old build', '2026-02-02', 4],
      ['b-1', 'Old build', '2026-05-11', 6],
      ['b-4', 'Base', '2026-03-02', 4],
      ['b-5', 'Build', '2026-03-30', 6],
    ]);
    expect(merge.cut).toEqual([{ name: 'Old build', endsBefore: '2026-03-02', resumesOn: '2026-05-11' }]);
    const [head, tail] = merge.after.blocks;
    const oldKm = blockWeeklyKm(athlete.blocks[0]);
    expect([...blockWeeklyKm(head), ...blockWeeklyKm(tail)]).toEqual([...oldKm.slice(0, 4), ...oldKm.slice(14)]);
  });

  it('replaces the races of the window with their goals and gives incoming records new ids', () => {
    expect(merge.before.races.map((r) => r.id)).toEqual(['own10k']);
    expect(merge.before.goals.map((g) => g.id)).toEqual(['g-own']);
    expect(merge.after.races).toEqual([{ ...coach.races[0], id: 'r-2' }]);
    expect(merge.after.goals).toEqual([{ ...coach.goals[0], id: 'g-3', raceId: 'r-2' }]);
  });

  it('leaves the other lane, later races, other goals and the commute alone', () => {
    expect(merge.result.blocks.map((b) => b.id)).toEqual(['bike', 'old', 'b-1', 'b-4', 'b-5']);
    expect(merge.result.races.map((r) => r.id)).toEqual(['fondo', 'autumn', 'r-2']);
    expect(merge.result.goals.map((g) => g.id)).toEqual(['g-autumn', 'lt', 'g-3']);
    expect(merge.result.commute).toBe(athlete.commute);
  });
});

describe('mergePlanFile', () => {
  const meta = { exportedAt: '2026-02-27', title: 'Parts' };

  it('drops a race goal whose race is not in the file and takes other goals', () => {
    const goals: Goal[] = [
      { kind: 'race', id: 'lost', label: 'Sub 40', raceId: 'missing', targetTimeS: 2400 },
      { kind: 'consistency', id: 'c', label: '40 a week', lane: 'run', minWeeklyKm: 40 },
    ];
    const file = planFileFromParts([makeBlock({ startWeek: '2026-06-01', weeks: 2 })], [], goals, meta);
    const merge = mergePlanFile(athlete, file, counterIds());
    expect(merge.after.goals).toEqual([{ ...goals[1], id: 'g-2' }]);
  });

  it('keeps the head alone under the old id when the block ends inside the window', () => {
    const file = planFileFromParts([makeBlock({ startWeek: '2026-04-06', weeks: 20 })], [], [], meta);
    const merge = mergePlanFile(makePlan({ blocks: [athlete.blocks[0]] }), file, counterIds());
    expect(merge.cut).toEqual([{ name: 'Old build', endsBefore: '2026-04-06' }]);
    expect(merge.after.blocks.map((b) => [b.id, b.weeks])).toEqual([['old', 9], ['b-1', 20]]);
  });

  it('keeps the tail under the old id when the block starts inside the window', () => {
    const file = planFileFromParts([makeBlock({ startWeek: '2026-01-05', weeks: 8 })], [], [], meta);
    const merge = mergePlanFile(makePlan({ blocks: [athlete.blocks[0]] }), file, counterIds());
    expect(merge.cut).toEqual([{ name: 'Old build', resumesOn: '2026-03-02' }]);
    expect(merge.after.blocks.map((b) => [b.id, b.startWeek, b.weeks])).toEqual([['old', '2026-03-02', 16], ['b-1', '2026-01-05', 8]]);
  });

  it('leaves ride blocks and ride races inside the window to a run-only file', () => {
    const file = planFileFromParts([makeBlock({ startWeek: '2026-03-02', weeks: 8 })], [], [], meta);
    const merge = mergePlanFile(athlete, file, counterIds());
    expect(merge.before.blocks.map((b) => b.id)).toEqual(['old', 'inside']);
    expect(merge.before.races.map((r) => r.id)).toEqual(['own10k']);
  });
});

describe('mergePlanFile ids', () => {
  afterEach(() => vi.restoreAllMocks());

  it('gives every incoming record its own id, also when new ids repeat within a millisecond', () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    // Each random draw comes twice in a row, so two ids in a row come out alike.
    let draw = 0;
    vi.spyOn(Math, 'random').mockImplementation(() => 0.1 + Math.floor(draw++ / 2) / 100);
    const file = buildPlanFile(coach, '2026-03-02', '2026-05-04', { title: 'Spring', from: 'Coach', exportedAt: '2026-02-20' });
    const incoming = mergePlanFile(makePlan(), file).after.blocks.map((block) => block.id);
    expect(new Set(incoming).size).toBe(incoming.length);
  });
});

describe('planHoldsMerge', () => {
  const file = buildPlanFile(coach, '2026-03-02', '2026-05-04', { title: 'Spring', from: 'Coach', exportedAt: '2026-02-20' });
  const merge = mergePlanFile(athlete, file, counterIds());
  // The store writes a record's fields in an order of its own.
  const readBack = (plan: Plan): Plan => ({
    ...plan,
    blocks: plan.blocks.map((block) => Object.fromEntries(Object.entries(block).reverse()) as typeof block),
  });

  it('holds while the merged plan stands, also read back from the store', () => {
    expect(planHoldsMerge(merge.result, merge)).toBe(true);
    expect(planHoldsMerge(readBack(merge.result), merge)).toBe(true);
  });

  it('no longer holds once an undo has put the plan back as it was', () => {
    expect(planHoldsMerge(athlete, merge)).toBe(false);
  });
});
