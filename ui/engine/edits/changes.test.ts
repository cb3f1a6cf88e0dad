import { describe, expect, it } from 'vitest';
import { type Change, changeLabel, invertChange, isNoopChange, pushUndo } from './changes';
import { makeBlock, makeRace } from '../plan/fixtures';
import type { Goal, WeekEdits } from '../types';

const goal: Goal = { kind: 'race', id: 'g1', label: 'Sub 3:10', raceId: 'r1', targetTimeS: 11_400 };
const race = makeRace({ name: 'Spring Marathon' });
const block = makeBlock({ name: 'Spring build' });

describe('changeLabel', () => {
  it.each<[Change, string]>([
    [{ kind: 'commuteKm', before: 40, after: 50 }, 'commute 40 → 50 km/week'],
    [{ kind: 'commuteException', before: null, after: 0, weekStart: '2026-03-02' }, 'commute exception (week of 2026-03-02)'],
    [{ kind: 'weekEdits', before: { weekStart: '2026-03-02', sessions: {}, added: [] }, after: { weekStart: '2026-03-02', sessions: {}, added: [] } }, 'changes to the week of 2026-03-02'],
    [{ kind: 'blocks', before: [], after: [block], label: 'apply the plan “Marathon 16”' }, 'apply the plan “Marathon 16”'],
    [{ kind: 'planPart', before: { races: [], goals: [], blocks: [] }, after: { races: [race], goals: [], blocks: [] }, label: 'accept the plan file' }, 'accept the plan file'],
    [{ kind: 'race', before: null, after: race, goals: [] }, 'add “Spring Marathon”'],
    [{ kind: 'race', before: race, after: null, goals: [goal] }, 'delete “Spring Marathon”'],
    [{ kind: 'block', before: block, after: { ...block, name: 'Autumn build' } }, 'change “Autumn build”'],
    [{ kind: 'goal', before: goal, after: null }, 'delete “Sub 3:10”'],
    [{ kind: 'test', before: { id: 't1', date: '2026-11-04', distanceM: 7380, durationS: 1800 }, after: null }, 'delete the test of 2026-11-04'],
  ])('%#: %s', (change, label) => {
    expect(changeLabel(change)).toBe(label);
  });
});

describe('invertChange', () => {
  it('swaps before and after and keeps the rest', () => {
    const deletion: Change = { kind: 'race', before: race, after: null, goals: [goal] };
    expect(invertChange(deletion)).toEqual({ kind: 'race', before: null, after: race, goals: [goal] });
    expect(changeLabel(invertChange(deletion))).toBe('add “Spring Marathon”');
    expect(invertChange({ kind: 'commuteException', before: 10, after: null, weekStart: '2026-03-02' })).toEqual({
      kind: 'commuteException',
      before: null,
      after: 10,
      weekStart: '2026-03-02',
    });
  });
});

describe('pushUndo', () => {
  const change = (km: number): Change => ({ kind: 'commuteKm', before: km, after: km + 1 });

  it('keeps the last 50 changes, dropping the oldest', () => {
    let stack: Change[] = [];
    for (let km = 1; km <= 51; km++) stack = pushUndo(stack, change(km));
    expect(stack).toHaveLength(50);
    expect(stack[0]).toEqual(change(2));
    expect(stack[49]).toEqual(change(51));
  });

  it('does not change the stack it is given', () => {
    const stack = [change(1)];
    pushUndo(stack, change(2));
    expect(stack).toEqual([change(1)]);
  });
});

describe('isNoopChange', () => {
  const edits: WeekEdits = { weekStart: '2026-03-02', sessions: { a: { date: '2026-03-04', title: 'Hills' } }, added: [] };
  // The same values as `edits` in another key order: the JSON texts differ, so it is a change.
  const reordered = JSON.parse('{"added":[],"sessions":{"a":{"title":"Hills","date":"2026-03-04"}},"weekStart":"2026-03-02"}') as WeekEdits;

  it.each<[string, Change, boolean]>([
    ['a block saved unchanged', { kind: 'block', before: block, after: { ...block } }, true],
    ['the same values in another key order', { kind: 'weekEdits', before: reordered, after: edits }, false],
    ['a moved session', { kind: 'weekEdits', before: edits, after: { ...edits, sessions: {} } }, false],
    ['an undefined key against a missing one', { kind: 'block', before: block, after: { ...block, notes: undefined } }, true],
    ['a list in another order', { kind: 'blocks', before: [block, makeBlock({ id: 'b2' })], after: [makeBlock({ id: 'b2' }), block], label: '' }, false],
    ['the same commute km', { kind: 'commuteKm', before: 40, after: 40 }, true],
    ['a new exception', { kind: 'commuteException', before: null, after: 0, weekStart: '2026-03-02' }, false],
  ])('%s: %s', (_, change, expected) => {
    expect(isNoopChange(change)).toBe(expected);
  });
});
