import { describe, expect, it } from 'vitest';
import { makePlan, makeRace } from '../plan/fixtures';
import type { Goal } from '../types';
import { marathonGoalTarget, nextGoalTarget } from './goalTargets';

const today = '2026-03-04';
const races = [
  makeRace({ id: 'spring', name: 'Spring Marathon', date: '2026-04-26', distanceM: 42_195 }),
  makeRace({ id: 'tenk', name: 'City 10K', date: '2026-03-22', distanceM: 10_000 }),
  makeRace({ id: 'past', name: 'Winter Half', date: '2026-02-01', distanceM: 21_097.5 }),
  makeRace({ id: 'fondo', lane: 'ride', name: 'Gran Fondo', date: '2026-03-08', distanceM: 42_195 }),
  makeRace({ id: 'nodist', name: 'Trail', date: '2026-03-10', distanceM: null }),
];
const goal = (id: string, raceId: string, targetTimeS: number): Goal => ({ kind: 'race', id, label: id, raceId, targetTimeS });

describe('nextGoalTarget', () => {
  it.each([
    ['the next run race goal', [goal('sub3', 'spring', 10_800), goal('sub40', 'tenk', 2400)], 'sub40'],
    ['not a ride race, a past race or a race without distance', [goal('ride', 'fondo', 10_000), goal('old', 'past', 5400), goal('trail', 'nodist', 3600), goal('sub3', 'spring', 10_800)], 'sub3'],
    ['not a goal of a missing race', [goal('lost', 'gone', 2400)], null],
    ['not an implausible target (50 s over 10 km)', [goal('fast', 'tenk', 50), goal('sub3', 'spring', 10_800)], 'sub3'],
    ['a long-term goal that comes first', [goal('sub3', 'spring', 10_800), { kind: 'longTerm', id: 'lt', label: 'Sub 20', distanceM: 5000, targetTimeS: 1200, byDate: '2026-03-15' }], 'Sub 20'],
    ['never a consistency goal', [{ kind: 'consistency', id: 'c', label: '40 a week', lane: 'run', minWeeklyKm: 40 }], null],
  ] as [string, Goal[], string | null][])('%s', (_, goals, expected) => {
    expect(nextGoalTarget(makePlan({ races, goals }), today)?.label ?? null).toBe(expected);
  });

  it('describes the goal with its race', () => {
    expect(nextGoalTarget(makePlan({ races, goals: [goal('sub3', 'spring', 10_800)] }), today)).toEqual({
      label: 'sub3',
      targetTimeS: 10_800,
      raceName: 'Spring Marathon',
      date: '2026-04-26',
      distanceM: 42_195,
    });
  });
});

describe('marathonGoalTarget', () => {
  const longTerm: Goal = { kind: 'longTerm', id: 'lt', label: 'Sub 2:50', distanceM: 42_195, targetTimeS: 10_200, byDate: '2026-10-01' };

  it.each([
    ['a marathon race goal of either lane', [longTerm, goal('bike', 'fondo', 10_800), goal('sub3', 'spring', 10_800)], 'bike'],
    ['no goal of a shorter race', [goal('sub40', 'tenk', 2400), longTerm], 'Sub 2:50'],
    ['no long-term goal below 42 km', [{ ...longTerm, distanceM: 21_097.5, targetTimeS: 5400 }], null],
    ['no long-term goal past its date', [{ ...longTerm, byDate: '2026-03-01' }], null],
  ] as [string, Goal[], string | null][])('%s', (_, goals, expected) => {
    expect(marathonGoalTarget(makePlan({ races, goals }), today)?.label ?? null).toBe(expected);
  });
});
