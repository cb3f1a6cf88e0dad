import { describe, expect, it, vi } from 'vitest';
import { addWeeks } from '../../engine/dates/dates';
import { defaultLoadModel } from '../../engine/model/loadModel';
import { makeBlock, makePlan, makeRace } from '../../engine/plan/fixtures';
import { blockEnd } from '../../engine/plan/plan';
import type { Block, Plan } from '../../engine/types';
import { generateWeek } from '../../engine/week/weekGenerator';
import { checksFunction, shownPlan } from './macroModel';

vi.mock('../../engine/week/weekGenerator', async (importOriginal) => {
  const generator = await importOriginal<typeof import('../../engine/week/weekGenerator')>();
  return { ...generator, generateWeek: vi.fn(generator.generateWeek) };
});

/** The Mondays generated since the last call. */
function generatedWeeks(): string[] {
  const weeks = vi.mocked(generateWeek).mock.calls.map(([, monday]) => monday);
  vi.mocked(generateWeek).mockClear();
  return weeks;
}

// Three blocks back to back into a marathon with a goal: the goal's long-run count reads the generated
// weeks of the 16 weeks before the race, which span all three blocks.
const today = '2026-01-05';
const plan: Plan = makePlan({
  blocks: [
    makeBlock({ id: 'base', kind: 'base', name: 'Base', startWeek: '2026-01-05', weeks: 8, startKm: 50, peakKm: 70, cutbackEvery: 4 }),
    makeBlock({ id: 'build', kind: 'build', name: 'Build', startWeek: '2026-03-02', weeks: 8, startKm: 70, peakKm: 90, cutbackEvery: 4 }),
    makeBlock({ id: 'taper', kind: 'taper', name: 'Taper', startWeek: '2026-04-27', weeks: 2, startKm: 60, peakKm: 40 }),
  ],
  races: [makeRace({ id: 'r1', date: '2026-05-10' })],
  goals: [{ kind: 'race', id: 'g1', label: 'Sub 3', raceId: 'r1', targetTimeS: 10_800 }],
  commute: { kmPerWeek: 40, exceptions: {} },
});
const inputs = {
  today,
  runKm: new Map<string, number>(),
  weekCtx: { vdot: 50, model: defaultLoadModel, testWeeks: new Set(['2026-03-23']), gymPerWeek: 2 },
  actualLongestRun: new Map<string, number>(),
};
const build = plan.blocks[1];

function preview(block: Block): Plan {
  return shownPlan(plan, { libraryOpen: false, libraryChange: null, editPreview: block });
}

describe('the checks of a dragged block', () => {
  it.each<[string, Block]>([
    ['the right edge a week earlier', { ...build, weeks: 7 }],
    ['the right edge a week later', { ...build, weeks: 9 }],
    ['the block a week later', { ...build, startWeek: addWeeks(build.startWeek, 1) }],
    ['the left edge a week earlier', { ...build, startWeek: addWeeks(build.startWeek, -1), weeks: 9 }],
  ])('regenerate only the weeks inside the block’s old and new extent: %s', (_name, moved) => {
    const checksFor = checksFunction(inputs);
    checksFor(plan);
    expect(generatedWeeks().length).toBeGreaterThan(8);
    const findings = checksFor(preview(moved));
    const from = moved.startWeek < build.startWeek ? moved.startWeek : build.startWeek;
    const to = blockEnd(moved) > blockEnd(build) ? blockEnd(moved) : blockEnd(build);
    const weeks = generatedWeeks();
    expect(weeks.length).toBeGreaterThan(0);
    expect(weeks.filter((monday) => monday < from || monday > to)).toEqual([]);
    expect(findings).toEqual(checksFunction(inputs)(preview(moved)));
  });

  it('generates nothing when the drag comes back to where it started', () => {
    const checksFor = checksFunction(inputs);
    const before = checksFor(plan);
    const later = { ...build, weeks: 9 };
    checksFor(preview(later));
    generatedWeeks();
    expect(checksFor(preview(later))).toEqual(checksFor(preview({ ...later })));
    expect(generatedWeeks()).toEqual([]);
    expect(checksFor(preview({ ...build }))).toEqual(before);
  });
});
