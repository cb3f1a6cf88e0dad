import { describe, expect, it, vi } from 'vitest';
import { moveSession, editSession } from '../edits/weekEdits';
import { defaultLoadModel } from '../model/loadModel';
import { makeBlock, makeRace } from '../plan/fixtures';
import type { Plan, WeekEdits } from '../types';
import { examplePlan, makeContext } from './weekFixtures';
import { generateWeek } from './weekGenerator';
import { samePlanningContext, weekSessionMemo } from './weekSessionMemo';
import { emptyWeekEdits, sessionChoices, weekSessions } from './weekSessions';

vi.mock('./weekGenerator', async (importOriginal) => {
  const generator = await importOriginal<typeof import('./weekGenerator')>();
  return { ...generator, generateWeek: vi.fn(generator.generateWeek) };
});

const context = makeContext();
const monday = '2026-02-09';
const run = (id: string) => `${monday}:run:${id}`;

function generations(): number {
  const count = vi.mocked(generateWeek).mock.calls.length;
  vi.mocked(generateWeek).mockClear();
  return count;
}

describe('weekSessionMemo', () => {
  const moved: WeekEdits = moveSession(emptyWeekEdits(monday), weekSessions(examplePlan, monday, context).find((s) => s.id === run('1:threshold'))!, '2026-02-10');
  const chosen: WeekEdits = editSession(moved, weekSessions(examplePlan, monday, context).find((s) => s.id === run('6:long'))!, { choice: { type: 'long', long: 'easy' } });

  it('answers what weekSessions answers, generating a week again only when its chosen alternatives change', () => {
    const memo = weekSessionMemo(examplePlan, context);
    generations();
    const steps: [WeekEdits | undefined, number][] = [
      [undefined, 1],
      [emptyWeekEdits(monday), 0], // no edits and empty edits are the same week
      [moved, 0], // a move is laid over the kept week
      [structuredClone(moved), 0], // equal edits from a reload
      [chosen, 1], // a chosen alternative is built by the generator
      [undefined, 1],
    ];
    for (const [edits, generated] of steps) {
      const sessions = memo.sessions(monday, edits);
      const week = memo.generated(monday, edits);
      expect(generations()).toBe(generated);
      expect(sessions).toEqual(weekSessions(examplePlan, monday, context, edits));
      expect(week).toEqual(generateWeek(examplePlan, monday, context, sessionChoices(edits)));
      generations();
    }
  });

  it('keeps weeks apart', () => {
    const memo = weekSessionMemo(examplePlan, context);
    generations();
    for (const week of ['2026-02-09', '2026-02-16', '2026-02-09', '2026-02-16']) memo.sessions(week, undefined);
    expect(generations()).toBe(2);
  });
});

describe('weekSessionMemo for another plan', () => {
  const withBlock = (id: string, fields: object): Plan => ({
    ...examplePlan,
    blocks: examplePlan.blocks.map((block) => (block.id === id ? { ...block, ...fields } : block)),
  });
  const withCommuteException = (week: string): Plan => ({ ...examplePlan, commute: { ...examplePlan.commute, exceptions: { [week]: 20 } } });

  // The week of 2026-02-09 is week 1 of the build block, in a marathon chain with the base block.
  it.each<[string, Plan, number]>([
    ['an equal copy of the plan', structuredClone(examplePlan), 0],
    ['the taper changed, which is outside the chain', withBlock('taper', { peakKm: 30 }), 0],
    ['the race a week later', { ...examplePlan, races: [{ ...examplePlan.races[0], date: '2026-04-19' }] }, 0],
    ['another week’s commute', withCommuteException('2026-03-02'), 0],
    ['a ride block in other weeks', { ...examplePlan, blocks: [...examplePlan.blocks, makeBlock({ id: 'ride', lane: 'ride', startWeek: '2026-06-01' })] }, 0],
    ['the week’s own block longer', withBlock('build', { weeks: 9 }), 1],
    ['a chained block’s peak', withBlock('base', { peakKm: 55 }), 1],
    ['the week’s commute', withCommuteException('2026-02-09'), 1],
    ['a race in the week', { ...examplePlan, races: [...examplePlan.races, makeRace({ id: 'ten', date: '2026-02-15', distanceM: 10_000 })] }, 1],
    ['a ride block over the week', { ...examplePlan, blocks: [...examplePlan.blocks, makeBlock({ id: 'ride', lane: 'ride', startWeek: '2026-02-02' })] }, 1],
  ])('%s', (_name, next, generated) => {
    const memo = weekSessionMemo(examplePlan, context);
    memo.sessions(monday, undefined);
    generations();
    const sessions = memo.forPlan(next).sessions(monday, undefined);
    expect(generations()).toBe(generated);
    expect(sessions).toEqual(weekSessions(next, monday, context));
    expect(memo.generations()).toBe(1 + generated);
  });
});

describe('samePlanningContext', () => {
  it.each([
    ['an equal copy', makeContext({ model: structuredClone(defaultLoadModel), testWeeks: new Set(['2026-02-23']) }), true],
    ['another VDOT', makeContext({ vdot: 51 }), false],
    ['another gym count', makeContext({ gymPerWeek: 1 }), false],
    ['another test week', makeContext({ testWeeks: new Set(['2026-03-02']) }), false],
    ['another load model', makeContext({ model: { ...defaultLoadModel, ridePerMin: 0.6 } }), false],
  ])('%s', (_name, other, same) => {
    expect(samePlanningContext(context, other)).toBe(same);
  });
});
