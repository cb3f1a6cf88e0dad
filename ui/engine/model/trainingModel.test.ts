import { describe, expect, it } from 'vitest';
import { makeActivity } from '../activities/activityFixtures';
import { makePlan } from '../plan/fixtures';
import { defaultLoadModel } from './loadModel';
import { trainingPaces } from '../paces/paces';
import { deriveTraining, planningContextOf } from './trainingModel';
import type { FitnessTest } from '../types';
import { examplePlan } from '../week/weekFixtures';

const today = '2026-01-07';
const activities = [
  makeActivity({ id: 'a', startLocal: '2026-01-05T07:00:00', distanceM: 10_000, movingTimeS: 3000, relativeEffort: 60 }),
  makeActivity({ id: 'b', startLocal: '2026-01-05T18:00:00', distanceM: 6000, movingTimeS: 1800, relativeEffort: null }),
  makeActivity({ id: 'c', startLocal: '2026-01-06T07:00:00', sport: 'ride', sourceSportType: 'Ride', avgSpeedMps: 7, distanceM: 30_000, movingTimeS: 3600, relativeEffort: 36 }),
];
const tests: FitnessTest[] = [{ id: 't1', date: '2026-01-03', distanceM: 7380, durationS: 1800, avgHrLast20: 171 }];
const settings = { ref_time_s: '1148', ref_date: '2025-10-01', gym_per_week: '1' };

describe('deriveTraining', () => {
  const state = deriveTraining(examplePlan, activities, tests, settings, today);

  it('takes the latest test as the fitness in force', () => {
    expect(state.fitness).toMatchObject({ source: 'test', testId: 't1', date: '2026-01-03' });
    expect(state.fitness.vdot).toBeCloseTo(50.03, 2);
    expect(state.reference).toEqual({ date: '2025-10-01', distanceM: 5000, timeS: 1148, label: '5K reference result' });
  });

  it('calibrates the load model to the efforts', () => {
    // One run with an effort, 60 over 50 minutes (1.2 a minute), scales the run factors by 1.5; the hour's ride
    // sets the ride factor; there is no commute.
    expect(state.model.run.T).toBeCloseTo(1.7 * 1.5, 9);
    expect(state.model.ridePerMin).toBeCloseTo(0.6, 9);
    expect(state.model.commutePerMin).toBe(defaultLoadModel.commutePerMin);
  });

  it('schedules the test weeks up to the plan end', () => {
    expect([...state.testWeeks]).toEqual(['2026-02-16', '2026-03-23']);
  });

  it('keeps the per-day actuals and the gym setting', () => {
    expect(Object.fromEntries(state.actualDaily)).toEqual({ '2026-01-05': 84, '2026-01-06': 36 });
    expect(Object.fromEntries(state.actualLongestRun)).toEqual({ '2026-01-05': 10 });
    expect(state.gymPerWeek).toBe(1);
  });

  it('hands the planning part on', () => {
    expect(planningContextOf(state)).toEqual({ vdot: state.fitness.vdot, model: state.model, testWeeks: state.testWeeks, gymPerWeek: 1 });
  });

  it('starts from the starting estimate with nothing entered', () => {
    const empty = deriveTraining(makePlan(), [], [], {}, today);
    expect(empty.reference.placeholder).toBe(true);
    expect(empty.fitness.paces).toEqual(trainingPaces(empty.fitness.vdot));
    expect(empty.model).toEqual(defaultLoadModel);
    expect(empty.testWeeks.size).toBe(0);
    expect(empty.gymPerWeek).toBe(0);
  });
});
