import { describe, expect, it } from 'vitest';
import type { BlockDose } from '../forecast/blockDoses';
import { blockWeeklyKm } from '../plan/plan';
import type { Session } from '../types';
import { examplePlan, makeContext } from '../week/weekFixtures';
import { blockRuns, blockSpans, isKeySession, slotType, windowWeeks } from './windowWeeks';

const window = { id: 'race:spring', race: examplePlan.races[0], start: '2026-01-05', end: '2026-04-06' };
const plan = { ...examplePlan, blocks: examplePlan.blocks.map((b) => (b.id === 'build' ? { ...b, overrides: { '2': 66 } } : b)) };
const rows = windowWeeks(plan, window, '2026-02-18', makeContext(), new Map(), (monday) => (monday === '2026-02-09' ? 57.46 : 50));

describe('windowWeeks', () => {
  it('numbers the weeks and places each in its run block', () => {
    expect(rows).toHaveLength(14);
    expect(rows.map((r) => [r.n, r.block?.id, r.index]).slice(3, 6)).toEqual([
      [4, 'base', 3],
      [5, 'build', 0],
      [6, 'build', 1],
    ]);
    expect(rows.map((r) => r.targetKm)).toEqual([...blockWeeklyKm(plan.blocks[0]), ...blockWeeklyKm(plan.blocks[1]), ...blockWeeklyKm(plan.blocks[2])]);
    expect(rows[6]).toMatchObject({ targetKm: 66, overridden: true });
  });

  it('shows done km for past weeks only and marks this week, the test week and the race week', () => {
    expect(rows.slice(5, 8).map((r) => [r.weekStart, r.past, r.current, r.doneKm, r.isTest])).toEqual([
      ['2026-02-09', true, false, 57, false],
      ['2026-02-16', false, true, null, false],
      ['2026-02-23', false, false, null, true],
    ]);
    expect(rows.map((r) => r.race?.id ?? null).filter(Boolean)).toEqual(['spring']);
  });

  it('keeps the run sessions that are key sessions', () => {
    expect(rows[5].keySessions.map((s) => s.type)).toEqual(['threshold', 'marathonPace', 'long']);
  });
});

describe('key sessions and slots', () => {
  const session = (fields: Partial<Session>) => ({ sport: 'run', type: 'threshold', ...fields }) as Session;

  it.each([
    [{}, true],
    [{ type: 'long' as const }, true],
    [{ type: 'easy' as const }, false],
    [{ type: 'mediumLong' as const }, false],
    [{ sport: 'ride' as const, type: 'ride' as const }, false],
    [{ added: true }, false],
  ])('%o is a key session: %s', (fields, key) => {
    expect(isKeySession(session(fields))).toBe(key);
  });

  it('reads the slot type from the session id', () => {
    expect(slotType('2026-02-09:run:6:long')).toBe('long');
    expect(slotType('s-lx2k9')).toBe('s-lx2k9');
  });
});

describe('blockRuns and blockSpans', () => {
  it('groups consecutive rows of one block', () => {
    expect(blockRuns(rows).map((r) => [r.block.id, r.from, r.weeks])).toEqual([
      ['base', 0, 4],
      ['build', 4, 8],
      ['taper', 12, 2],
    ]);
  });

  it('places each block dose in the columns after the one before it', () => {
    const dose = (from: string, weeks: number) => ({ from, weeks }) as BlockDose;
    const spans = blockSpans([dose('2026-02-02', 3), dose('2026-02-16', 4), dose('2026-03-16', 2), dose('2026-04-13', 2)], '2026-02-02', 7);
    expect(spans.map((s) => [s.b.from, s.from, s.span])).toEqual([
      ['2026-02-02', 0, 3],
      ['2026-02-16', 3, 3],
      ['2026-03-16', 6, 1],
    ]);
  });
});
