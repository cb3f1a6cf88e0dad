import { describe, expect, it } from 'vitest';
import { makeBlock } from '../plan/fixtures';
import type { WeekEdits } from '../types';
import { moveBlockBoundary, setSessionChoice, setWeekOverride, toggleCutbackWeek } from './seasonEdits';

describe('setSessionChoice', () => {
  const workout = { steps: [{ kind: 'work' as const, zone: 'T' as const, durationS: 1200 }] };
  const edits: WeekEdits = { weekStart: '2026-03-02', sessions: { a: { title: 'Mine', workout, date: '2026-03-04' }, b: { choice: { type: 'hills', format: 1 } } }, added: [] };

  it('drops a hand-edited workout and title for a choice, and keeps them for none', () => {
    const chosen = setSessionChoice(edits, 'a', { type: 'intervals', format: 2 });
    expect(chosen.sessions.a).toEqual({ date: '2026-03-04', choice: { type: 'intervals', format: 2 } });
    expect(setSessionChoice(edits, 'a', null).sessions.a).toEqual({ title: 'Mine', workout, date: '2026-03-04' });
    expect(edits.sessions.a.title).toBe('Mine');
  });

  it('removes an entry left empty', () => {
    expect(setSessionChoice(edits, 'b', null)).toEqual({ ...edits, sessions: { a: edits.sessions.a } });
    expect(setSessionChoice(edits, 'c', { type: 'long', long: 'finish' }).sessions.c).toEqual({ choice: { type: 'long', long: 'finish' } });
  });
});

describe('setWeekOverride', () => {
  const block = makeBlock({ overrides: { '2': 50 } });

  it.each([
    [3, 47.5, { '2': 50, '3': 48 }],
    [3, -3, { '2': 50, '3': 0 }],
    [2, null, {}],
  ])('week %s to %s km', (index, km, overrides) => {
    expect(setWeekOverride(block, index, km).overrides).toEqual(overrides);
  });
});

describe('toggleCutbackWeek', () => {
  const block = makeBlock({ weeks: 8, cutbackEvery: 3, overrides: { '4': 30, '5': 52 } });

  it('turns the cutback rule into an explicit list and drops the override of the week', () => {
    expect(toggleCutbackWeek(block, 4, true)).toMatchObject({ cutbackWeeks: [2, 4, 5], overrides: { '5': 52 } });
    expect(toggleCutbackWeek(block, 5, false)).toMatchObject({ cutbackWeeks: [2], overrides: { '4': 30 } });
    expect(toggleCutbackWeek({ ...block, cutbackWeeks: [] }, 1, true).cutbackWeeks).toEqual([1]);
  });
});

describe('moveBlockBoundary', () => {
  const block = makeBlock({ id: 'a', startWeek: '2026-03-02', weeks: 4, overrides: { '3': 45 }, cutbackWeeks: [3] });
  const next = makeBlock({ id: 'b', startWeek: '2026-03-30', weeks: 6, overrides: { '0': 50, '3': 55 }, cutbackWeeks: [1, 4] });

  it('moves the edge later: the next block starts later, its weeks shift', () => {
    const [a, b] = moveBlockBoundary(block, next, 2)!;
    expect(a).toMatchObject({ weeks: 6, overrides: { '3': 45 }, cutbackWeeks: [3] });
    expect(b).toMatchObject({ startWeek: '2026-04-13', weeks: 4, overrides: { '1': 55 }, cutbackWeeks: [2] });
  });

  it('moves the edge earlier: the first block loses what lies beyond it', () => {
    const [a, b] = moveBlockBoundary(block, next, -1)!;
    expect(a).toMatchObject({ weeks: 3, overrides: {}, cutbackWeeks: [] });
    expect(b).toMatchObject({ startWeek: '2026-03-23', weeks: 7, overrides: { '1': 50, '4': 55 }, cutbackWeeks: [2, 5] });
  });

  it.each([
    ['no move', block, next, 0],
    ['blocks of different lanes', block, { ...next, lane: 'ride' as const }, 1],
    ['a gap between the blocks', block, { ...next, startWeek: '2026-04-06' }, 1],
    ['a first block left with 0 weeks', block, next, -4],
    ['a next block left with 0 weeks', block, next, 6],
  ])('refuses %s', (_, first, second, n) => {
    expect(moveBlockBoundary(first, second, n)).toBeNull();
  });
});
