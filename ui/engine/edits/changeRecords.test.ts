import { describe, expect, it } from 'vitest';
import {
  blockDeletion,
  blockSave,
  commuteExceptionChange,
  goalDeletion,
  raceDeletion,
  raceSave,
  testDeletion,
  weekEditsSave,
} from './changeRecords';
import { isNoopChange } from './changes';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import type { Goal, WeekEdits } from '../types';

const raceGoal = (id: string, raceId: string): Goal => ({ kind: 'race', id, label: id, raceId, targetTimeS: 11_400 });
const block = makeBlock({ id: 'b1' });
const plan = makePlan({
  blocks: [block],
  races: [makeRace({ id: 'r1' }), makeRace({ id: 'r2' })],
  goals: [raceGoal('g1', 'r1'), raceGoal('g2', 'r2'), raceGoal('g3', 'r1')],
  commute: { kmPerWeek: 40, exceptions: { '2026-03-02': 12 } },
});

describe('change records', () => {
  it('saving a block unchanged is a no-op change; a new block has no before', () => {
    expect(isNoopChange(blockSave(plan, { ...block }))).toBe(true);
    expect(blockSave(plan, makeBlock({ id: 'b5' }))).toMatchObject({ before: null });
  });

  it('a race deletion carries the race goals of that race only, and the goals from the first of them on', () => {
    expect(raceDeletion(plan, 'r1')).toEqual({ kind: 'race', before: plan.races[0], after: null, goals: [plan.goals[0], plan.goals[2]], goalsInPlace: plan.goals });
    expect(raceDeletion(plan, 'r2')).toMatchObject({ goals: [plan.goals[1]], goalsInPlace: [plan.goals[1], plan.goals[2]] });
    expect(raceDeletion({ ...plan, goals: [] }, 'r1')).toMatchObject({ goals: [], goalsInPlace: [] });
    expect(raceSave(plan, plan.races[1])).toMatchObject({ before: plan.races[1], goals: [] });
  });

  it.each([
    ['block', () => blockDeletion(plan, 'nope')],
    ['race', () => raceDeletion(plan, 'nope')],
    ['goal', () => goalDeletion(plan, 'nope')],
    ['test', () => testDeletion([], 'nope')],
  ])('deleting an unknown %s is no change', (_kind, make) => expect(make()).toBeNull());

  it('a commute exception takes its before from the week, null when it has none', () => {
    expect(commuteExceptionChange(plan, '2026-03-02', null)).toEqual({ kind: 'commuteException', weekStart: '2026-03-02', before: 12, after: null });
    expect(commuteExceptionChange(plan, 'constructor', 5)).toMatchObject({ before: null });
  });

  it('a week without stored edits has the empty edits of its Monday before', () => {
    const edits: WeekEdits = { weekStart: '2026-03-02', sessions: { s1: { deleted: true } }, added: [] };
    expect(weekEditsSave(new Map(), edits).before).toEqual({ weekStart: '2026-03-02', sessions: {}, added: [] });
  });
});
