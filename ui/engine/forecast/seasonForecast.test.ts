import { describe, expect, it } from 'vitest';
import { vdotFromPerformance } from '../paces/paces';
import type { Session } from '../types';
import { exampleForecastInput } from './forecastFixtures';
import { plannedActivities, seasonForecast } from './seasonForecast';

const input = exampleForecastInput();

describe('seasonForecast', () => {
  it('has no forecast without a goal', () => {
    expect(seasonForecast({ ...input, goal: null })).toBeNull();
  });

  const forecast = seasonForecast(input)!;

  it('follows the blocks ahead up to the week before the race', () => {
    expect(forecast.distance).toBe('marathon');
    expect(forecast.key).toEqual(['threshold', 'endurance', 'durability']);
    expect(forecast.needsVdot).toBeCloseTo(vdotFromPerformance(42_195, 10_800), 9);
    expect(forecast.blocks.map((b) => [b.block.id, b.from, b.weeks])).toEqual([
      ['build', '2026-02-16', 6],
      ['taper', '2026-03-30', 1],
    ]);
  });

  it('starts only the qualities with evidence and projects endurance from the planned runs', () => {
    expect(forecast.fc.map((f) => [f.quality, f.start])).toEqual([
      ['vo2max', null],
      ['speed', null],
      ['threshold', null],
      ['durability', null],
      ['endurance', 0],
    ]);
    const endurance = forecast.fc[4].points;
    expect(endurance.map((p) => p.date)).toEqual(['2026-02-18', '2026-03-29', '2026-04-12']);
    expect(endurance[1].lo).toBeGreaterThan(0);
    expect(endurance[1].hi).toBeCloseTo((endurance[1].lo / 0.95) * 1.05, 9);
    expect(forecast.shown.speed).toBe('no fast efforts with a file');
  });

  it('scores the threshold tests against the goal', () => {
    expect(forecast.tests).toEqual([{ date: '2026-02-25', pct: Math.round((vdotFromPerformance(7000, 1800) / forecast.needsVdot) * 1000) / 10 }]);
  });
});

describe('plannedActivities', () => {
  it('turns run and ride sessions with km into activities', () => {
    const sessions = [
      { id: 'x:run', date: '2026-03-03', sport: 'run', type: 'easy', title: 'Easy 10 km', km: 10, durationS: 3300 },
      { id: 'x:ride', date: '2026-03-03', sport: 'ride', type: 'commute', title: 'Commute 10 km', km: 10, durationS: 1800 },
      { id: 'x:gym', date: '2026-03-03', sport: 'gym', type: 'gym', title: 'Gym', km: 0, durationS: 2700 },
      { id: 'x:none', date: '2026-03-03', sport: 'run', type: 'easy', title: 'Nothing', km: 0, durationS: 0 },
    ] as Session[];
    const activities = plannedActivities(sessions);
    expect(activities.map((a) => [a.id, a.startLocal, a.sport, a.sourceSportType, a.distanceM, a.movingTimeS, a.isCommute])).toEqual([
      ['plan:x:run', '2026-03-03T08:00:00', 'run', 'Run', 10_000, 3300, false],
      ['plan:x:ride', '2026-03-03T08:00:00', 'ride', 'Ride', 10_000, 1800, true],
    ]);
    expect(activities[0]).toMatchObject({ isTrainer: false, relativeEffort: null, name: 'Easy 10 km' });
  });
});
