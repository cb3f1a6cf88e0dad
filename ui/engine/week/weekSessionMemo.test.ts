import { describe, expect, it, vi } from 'vitest';
import { moveSession, editSession } from '../edits/weekEdits';
import { defaultLoadModel } from '../model/loadModel';
import type { WeekEdits } from '../types';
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
