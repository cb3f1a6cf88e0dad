import { describe, expect, it } from 'vitest';
import { makeActivity } from '../activities/activityFixtures';
import { other, run } from '../checks/sessionFixtures';
import { matchRunsToPlan } from './matchRuns';

const runOn = (id: string, date: string, km: number, fields = {}) =>
  makeActivity({ id, startLocal: `${date}T07:00:00`, distanceM: km * 1000, ...fields });

describe('matchRunsToPlan', () => {
  it('pairs the closest distances of a day first: 16↔15 and 8↔9', () => {
    const sessions = [run(0, 'easy', 8, { id: 'easy8' }), run(0, 'long', 16, { id: 'long16' })];
    const activities = [runOn('a15', '2026-03-02', 15), runOn('a9', '2026-03-02', 9)];
    expect(matchRunsToPlan(sessions, activities)).toEqual(new Map([['a15', 'long16'], ['a9', 'easy8']]));
  });

  it('measures the gap against at least 1 km, so a short plan is not matched at any cost', () => {
    // 0.5 km planned vs 1.5 km done costs 1.0; 10 vs 12 km costs 0.2 and goes first.
    const sessions = [run(0, 'strides', 0.5, { id: 'short' }), run(0, 'easy', 10, { id: 'ten' })];
    expect(matchRunsToPlan(sessions, [runOn('a', '2026-03-02', 12)])).toEqual(new Map([['a', 'ten']]));
  });

  it('keeps the given order on equal costs: the first session, then the first activity', () => {
    const sessions = [run(0, 'easy', 10, { id: 'first' }), run(0, 'easy', 10, { id: 'second' })];
    const activities = [runOn('x', '2026-03-02', 11), runOn('y', '2026-03-02', 9)];
    expect(matchRunsToPlan(sessions, activities)).toEqual(new Map([['x', 'first'], ['y', 'second']]));
  });

  it('leaves races, rides and runs on days without a planned run unmatched', () => {
    const sessions = [run(0, 'race', 10, { id: 'race' }), other(1, 'ride', 'ride', { id: 'ride' }), run(2, 'easy', 10, { id: 'easy' })];
    const activities = [
      runOn('raceDay', '2026-03-02', 10),
      runOn('rideDay', '2026-03-03', 30, { sport: 'ride' }),
      runOn('ridden', '2026-03-04', 10, { sport: 'ride' }),
      runOn('run', '2026-03-04', 10),
    ];
    expect(matchRunsToPlan(sessions, activities)).toEqual(new Map([['run', 'easy']]));
  });
});
