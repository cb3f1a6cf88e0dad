import { describe, expect, it } from 'vitest';
import type { Activity } from '../activities/activity';
import { makeActivity } from '../activities/activityFixtures';
import { calibrateLoadModel, defaultLoadModel, medianOrNull } from './loadModel';

// An activity whose effort per minute is `perMinute` over `minutes`.
const effortOf = (perMinute: number, minutes: number, fields: Partial<Activity> = {}) =>
  makeActivity({ relativeEffort: perMinute * minutes, movingTimeS: minutes * 60, ...fields });
const runs = (...perMinute: number[]) => perMinute.map((value) => effortOf(value, 40));
const ride = (perMinute: number, minutes: number, isCommute = false) => effortOf(perMinute, minutes, { sport: 'ride', isCommute });

describe('medianOrNull', () => {
  it.each([
    [[], null],
    [[3], 3],
    [[4, 1], 2.5],
    [[5, 1, 3], 3],
    [[2, 9, 1, 7], 4.5],
  ])('of %o is %s', (values, median) => {
    expect(medianOrNull(values)).toBe(median);
  });
});

describe('calibrateLoadModel', () => {
  it.each<[string, Activity[], number]>([
    ['no run with an effort keeps the run factors', [makeActivity({ relativeEffort: null })], 1],
    ['a median of 1.2 per minute scales them by 1.5', runs(1.0, 1.2, 1.5), 1.5],
    ['a median of 2.0 is held to the scale 2', runs(2, 2, 2), 2],
    ['a median of 0.2 is held to the scale 0.5', runs(0.2), 0.5],
    ['a median of 0 counts as none', runs(0, 0, 1.6), 1],
    ['runs of ten minutes or less do not count', [...runs(1.2), effortOf(3, 10), effortOf(3, 10)], 1.5],
  ])('%s', (_, activities, scale) => {
    const model = calibrateLoadModel(activities);
    for (const [zone, factor] of Object.entries(defaultLoadModel.run)) {
      expect(model.run[zone as keyof typeof model.run]).toBeCloseTo(factor * scale, 9);
    }
  });

  it('shows the 1.5 scale on the easy and interval factors', () => {
    const model = calibrateLoadModel(runs(1.2));
    expect(model.run.E).toBeCloseTo(1.125, 9);
    expect(model.run.I).toBeCloseTo(3.3, 9);
  });

  it.each<[string, Activity[], Partial<typeof defaultLoadModel>]>([
    ['rides over 45 minutes set the ride factor', [ride(0.6, 50), ride(0.8, 60)], { ridePerMin: 0.7, commutePerMin: 0.35 }],
    ['a ride of 40 minutes does not count', [ride(0.9, 40)], { ridePerMin: 0.5 }],
    ['commutes of any length over ten minutes set the commute factor', [ride(0.3, 12, true), ride(0.2, 50, true)], { commutePerMin: 0.25, ridePerMin: 0.5 }],
    ['strength sets the gym factor', [effortOf(0.55, 45, { sport: 'strength' })], { gymPerMin: 0.55 }],
  ])('%s', (_, activities, expected) => {
    const model = calibrateLoadModel(activities);
    for (const [key, value] of Object.entries(expected)) expect(model[key as 'ridePerMin']).toBeCloseTo(value as number, 9);
    expect(model.run).toEqual(defaultLoadModel.run);
  });

  it('starts from the base model it is given', () => {
    const base = { ...defaultLoadModel, gymPerMin: 0.9, run: { ...defaultLoadModel.run, E: 1 } };
    const model = calibrateLoadModel(runs(1.2), base);
    expect(model.gymPerMin).toBe(0.9);
    expect(model.run.E).toBeCloseTo(1.5, 9);
  });
});
