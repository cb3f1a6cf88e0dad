import { describe, expect, it } from 'vitest';
import { applyPlanWrite, type ChangeStep, type PlanWrite, testsWith, testsWithout, weekEditsWith, writeFailure, writeWhat } from './planWrites';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import type { FitnessTest, Goal, Plan, WeekEdits } from '../types';

const raceGoal: Goal = { kind: 'race', id: 'g1', label: 'Sub 3:10', raceId: 'r1', targetTimeS: 11_400 };
const otherRaceGoal: Goal = { ...raceGoal, id: 'g2', raceId: 'r2' };
const longTerm: Goal = { kind: 'longTerm', id: 'g3', label: 'Sub 40', distanceM: 10_000, targetTimeS: 2400, byDate: '2027-01-01' };

const plan = makePlan({
  blocks: [makeBlock({ id: 'b1' }), makeBlock({ id: 'b2', name: 'Taper' })],
  races: [makeRace({ id: 'r1' }), makeRace({ id: 'r2', name: 'Half' })],
  goals: [raceGoal, otherRaceGoal, longTerm],
  commute: { kmPerWeek: 40, exceptions: { '2026-03-02': 10 } },
});

describe('applyPlanWrite', () => {
  it.each<[string, PlanWrite, (p: Plan) => unknown, unknown]>([
    ['saves a known block in place', { kind: 'saveBlock', block: makeBlock({ id: 'b1', weeks: 3 }) }, (p) => p.blocks.map((b) => [b.id, b.weeks]), [['b1', 3], ['b2', 8]]],
    ['appends a new block', { kind: 'saveBlock', block: makeBlock({ id: 'b9' }) }, (p) => p.blocks.map((b) => b.id), ['b1', 'b2', 'b9']],
    ['deletes a block', { kind: 'deleteBlock', id: 'b1' }, (p) => p.blocks.map((b) => b.id), ['b2']],
    ['sets the commute km', { kind: 'setCommuteKm', km: 55 }, (p) => p.commute, { kmPerWeek: 55, exceptions: { '2026-03-02': 10 } }],
    ['sets an exception', { kind: 'setCommuteException', weekStart: '2026-03-09', km: 0 }, (p) => p.commute.exceptions, { '2026-03-02': 10, '2026-03-09': 0 }],
    ['removes an exception for a null km', { kind: 'setCommuteException', weekStart: '2026-03-02', km: null }, (p) => p.commute.exceptions, {}],
    ['deletes a race with its race goals only', { kind: 'deleteRace', id: 'r1' }, (p) => [p.races.map((r) => r.id), p.goals.map((g) => g.id)], [['r2'], ['g2', 'g3']]],
    ['saves a goal in place', { kind: 'saveGoal', goal: { ...longTerm, label: 'Sub 39' } }, (p) => p.goals.map((g) => g.label), ['Sub 3:10', 'Sub 3:10', 'Sub 39']],
    ['deletes a goal', { kind: 'deleteGoal', id: 'g3' }, (p) => p.goals.map((g) => g.id), ['g1', 'g2']],
  ])('%s', (_name, write, pick, expected) => {
    const before = structuredClone(plan);
    expect(pick(applyPlanWrite(plan, write))).toEqual(expected);
    expect(plan).toEqual(before);
  });
});

describe('fitness tests and week edits', () => {
  const test = (id: string, date: string): FitnessTest => ({ id, date, distanceM: 7000, durationS: 1800 });

  it('keeps the tests ordered by date when one is saved or moved', () => {
    const tests = [test('a', '2026-01-10'), test('b', '2026-03-01')];
    expect(testsWith(tests, test('c', '2026-02-01')).map((t) => t.id)).toEqual(['a', 'c', 'b']);
    expect(testsWith(tests, test('a', '2026-04-01')).map((t) => t.id)).toEqual(['b', 'a']);
    expect(testsWithout(tests, 'a').map((t) => t.id)).toEqual(['b']);
    expect(tests.map((t) => t.id)).toEqual(['a', 'b']);
  });

  it('puts a week’s edits under its Monday in a new map', () => {
    const edits: WeekEdits = { weekStart: '2026-03-02', sessions: {}, added: [] };
    const old = new Map<string, WeekEdits>();
    expect(weekEditsWith(old, edits).get('2026-03-02')).toBe(edits);
    expect(old.size).toBe(0);
  });
});

describe('writeWhat', () => {
  it.each<[ChangeStep, string]>([
    [{ kind: 'saveBlock', block: makeBlock({ name: 'Spring build' }) }, 'save “Spring build”'],
    [{ kind: 'deleteBlock', id: 'b1' }, 'delete the block'],
    [{ kind: 'setCommuteKm', km: 1 }, 'save the commute'],
    [{ kind: 'setCommuteException', weekStart: '2026-03-02', km: null }, 'save the commute exception'],
    [{ kind: 'saveRace', race: makeRace({ name: 'Berlin' }) }, 'save “Berlin”'],
    [{ kind: 'deleteRace', id: 'r1' }, 'delete the race'],
    [{ kind: 'saveGoal', goal: longTerm }, 'save “Sub 40”'],
    [{ kind: 'deleteGoal', id: 'g1' }, 'delete the goal'],
    [{ kind: 'saveWeekEdits', edits: { weekStart: '2026-03-02', sessions: {}, added: [] } }, 'save the week'],
    [{ kind: 'saveTest', test: { id: 't1', date: '2026-01-10', distanceM: 7000, durationS: 1800 } }, 'save the test'],
    [{ kind: 'deleteTest', id: 't1' }, 'delete the test'],
  ])('%# names the failed write', (step, what) => expect(writeWhat(step)).toBe(what));
});

describe('writeFailure', () => {
  const change: ChangeStep = { kind: 'planChange', writes: [{ kind: 'deleteBlock', id: 'b1' }], what: 'save the plan' };
  it.each<[ChangeStep, string, string]>([
    [{ kind: 'deleteBlock', id: 'b1' }, 'disk full', 'Could not delete the block: disk full'],
    [change, 'race inserts refused', 'Could not save the plan: race inserts refused. Nothing was changed.'],
    [change, 'The disk is full.', 'Could not save the plan: The disk is full. Nothing was changed.'],
  ])('%# says a refused plan change stored nothing', (step, error, text) => expect(writeFailure(step, error)).toBe(text));
});
