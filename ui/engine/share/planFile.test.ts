import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import { blockWeeklyKm } from '../plan/plan';
import type { Goal } from '../types';
import { buildPlanFile, clipBlock, planFileEndWeek, planFileFromParts, shareFileText } from './planFile';

// 40 → 60 km over 8 weeks, every 4th a cutback week: [40, 43, 47, 37, 50, 53, 57, 60].
const block = makeBlock({ startWeek: '2026-03-02', weeks: 8, cutbackEvery: 4, overrides: { '7': 61 } });

describe('clipBlock', () => {
  it('returns a block wholly inside the window unchanged, and none for one wholly outside', () => {
    expect(clipBlock(block, '2026-03-02', '2026-04-20')).toBe(block);
    expect(clipBlock(block, '2026-02-02', '2026-06-01')).toBe(block);
    expect(clipBlock(block, '2026-04-27', '2026-06-01')).toBeNull();
    expect(clipBlock(block, '2026-01-05', '2026-02-23')).toBeNull();
  });

  it('fixes every kept week to the km it planned, without a cutback period', () => {
    const cut = clipBlock(block, '2026-03-16', '2026-04-06');
    expect(cut).toMatchObject({ startWeek: '2026-03-16', weeks: 4, startKm: 47, peakKm: 53, cutbackEvery: null });
    expect(cut?.overrides).toEqual({ '0': 47, '1': 37, '2': 50, '3': 53 });
    expect(blockWeeklyKm(cut!)).toEqual(blockWeeklyKm(block).slice(2, 6));
  });

  it('keeps the explicit lighter weeks that remain, counted from the new start', () => {
    const listed = { ...block, cutbackWeeks: [1, 3, 6] };
    expect(clipBlock(listed, '2026-03-16', '2026-04-06')?.cutbackWeeks).toEqual([1]);
  });
});

describe('buildPlanFile', () => {
  const plan = makePlan({
    blocks: [
      block,
      makeBlock({ id: 'ride', lane: 'ride', kind: 'cycling', name: 'Bike', startWeek: '2026-01-05', weeks: 4 }),
      makeBlock({ id: 'later', name: 'Later', startWeek: '2026-05-04', weeks: 2 }),
    ],
    races: [
      makeRace({ id: 'mon', name: 'Monday 10K', date: '2026-04-20', distanceM: 10_000 }),
      makeRace({ id: 'tue', name: 'Tuesday 10K', date: '2026-04-21', distanceM: 10_000 }),
      makeRace({ id: 'early', name: 'Early 5K', date: '2026-02-22', distanceM: 5000, priority: 'C' }),
    ],
    goals: [
      { kind: 'race', id: 'g1', label: 'Sub 40', raceId: 'mon', targetTimeS: 2400 },
      { kind: 'race', id: 'g2', label: 'Sub 41', raceId: 'tue', targetTimeS: 2460 },
      { kind: 'longTerm', id: 'g3', label: 'Sub 3', distanceM: 42_195, targetTimeS: 10_800, byDate: '2026-10-04' },
      { kind: 'consistency', id: 'g4', label: '40 a week', lane: 'run', minWeeklyKm: 40 },
    ],
  });

  it('cuts the blocks to the window and sends the races up to the Monday after it with their goals', () => {
    const file = buildPlanFile(plan, '2026-01-21', '2026-04-18', { exportedAt: '2026-01-20', from: '', title: 'Spring' });
    expect(file.startWeek).toBe('2026-01-19');
    expect(file.endWeek).toBe('2026-04-13');
    expect(file.blocks.map((b) => [b.id, b.startWeek, b.weeks])).toEqual([
      ['b1', '2026-03-02', 7],
      ['ride', '2026-01-19', 2],
    ]);
    expect(file.races.map((r) => r.id)).toEqual(['mon', 'early']);
    expect(file.goals.map((g) => g.id)).toEqual(['g1']);
    expect('from' in file).toBe(false);
  });

  it('writes JSON indented by two spaces with its keys in order', () => {
    const small = makePlan({ blocks: [makeBlock({ weeks: 1, startKm: 30, peakKm: 30, notes: 'Easy' })], races: [], goals: [] });
    const text = shareFileText(buildPlanFile(small, '2026-03-02', '2026-03-08', { exportedAt: '2026-02-27', from: 'Coach Ann', title: 'One week' }));
    expect(text).toBe(`{
  "kind": "paceloom-plan",
  "version": 1,
  "exportedAt": "2026-02-27",
  "from": "Coach Ann",
  "title": "One week",
  "startWeek": "2026-03-02",
  "endWeek": "2026-03-02",
  "blocks": [
    {
      "id": "b1",
      "lane": "run",
      "kind": "build",
      "name": "Build",
      "startWeek": "2026-03-02",
      "weeks": 1,
      "startKm": 30,
      "peakKm": 30,
      "cutbackEvery": null,
      "cutbackFactor": 0.8,
      "overrides": {},
      "notes": "Easy"
    }
  ],
  "races": [],
  "goals": []
}`);
  });
});

describe('planFileFromParts', () => {
  const meta = { exportedAt: '2026-01-21', title: 'Half plan' };
  const goal: Goal = { kind: 'race', id: 'g', label: '1:35:00 at Harbour Half', raceId: 'r', targetTimeS: 5700 };

  it('starts at the earliest block or race week and puts endWeek last', () => {
    const file = planFileFromParts([makeBlock({ startWeek: '2026-03-02', weeks: 10 })], [makeRace({ id: 'r', date: '2026-02-25' })], [goal], meta);
    expect(Object.keys(file)).toEqual(['kind', 'version', 'exportedAt', 'title', 'startWeek', 'blocks', 'races', 'goals', 'endWeek']);
    expect([file.startWeek, file.endWeek]).toEqual(['2026-02-23', '2026-05-04']);
  });

  it('without parts covers the week of the export', () => {
    const file = planFileFromParts([], [], [], meta);
    expect([file.startWeek, file.endWeek]).toEqual(['2026-01-19', '2026-01-19']);
  });

  it('reads the end week from the parts when a file has none', () => {
    const file = { ...planFileFromParts([], [makeRace({ date: '2026-06-07' })], [], meta), endWeek: undefined };
    expect(planFileEndWeek(file)).toBe('2026-06-01');
    expect(planFileEndWeek({ ...file, endWeek: '2026-06-10' })).toBe('2026-06-08');
  });
});
