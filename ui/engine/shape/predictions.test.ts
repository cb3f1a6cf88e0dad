import { describe, expect, it } from 'vitest';
import { makeActivity } from '../activities/activityFixtures';
import { vdotFromPerformance } from '../paces/paces';
import { requiredLongRunKm, requiredShape, requiredWeeklyKm, shapeNeed } from './marathonShape';
import {
  formatPacePerKm,
  formatRaceTime,
  goalDistanceFor,
  goalNeeds,
  predictionRange,
  racePacePlan,
  racePredictions,
  shapeAdjustedVdot,
  tandaMarathonS,
  tandaPrediction,
} from './predictions';

describe('what a VDOT and a distance need', () => {
  it.each([
    ['required weekly km, VDOT 50', requiredWeeklyKm(50), 84.8],
    ['required long run km, VDOT 50', requiredLongRunKm(50), 30.3],
    ['required weekly km, VDOT 20 (as 25)', requiredWeeklyKm(20), 38.6],
    ['required long run km, VDOT 20 (as 25)', requiredLongRunKm(20), 22.0],
    ['shape need, 5K', shapeNeed(5000), 7.2],
    ['shape need, 10K', shapeNeed(10_000), 17.0],
    ['shape need, half', shapeNeed(21_097.5), 42.5],
    ['required shape, marathon', requiredShape('marathon', 42_195), 100],
  ])('%s ≈ %s', (_, value, expected) => {
    expect(value).toBeCloseTo(expected, 1);
  });

  it.each([
    [7499, '5k'],
    [7500, '10k'],
    [15_499, '10k'],
    [15_500, 'half'],
    [31_599, 'half'],
    [31_600, 'marathon'],
  ])('%s m is a %s goal', (metres, distance) => {
    expect(goalDistanceFor(metres)).toBe(distance);
  });

  it('gives a goal its VDOT, volume and shape', () => {
    const needs = goalNeeds(10_800);
    expect(needs.vdot).toBeCloseTo(vdotFromPerformance(42_195, 10_800), 9);
    expect(needs).toMatchObject({ distance: 'marathon', shape: 100, distanceM: 42_195 });
    expect(goalNeeds(1200, 5000).shape).toBeCloseTo(7.24, 2);
  });
});

describe('shape-adjusted predictions', () => {
  it.each([
    ['a shape equal to the need leaves the VDOT', 50, 100, 42_195, 50],
    // The marathon's need by the power law is 99.8, a hair under the 100 it is rated against.
    ['a shape of 0 lowers a marathon VDOT to 60 %', 50, 0, 42_195, 30.04],
    ['a shape above the need changes nothing', 50, 20, 5000, 50],
    ['half-way between lowers it by 20 %', 50, 50, 42_195, 40.04],
  ])('%s', (_, vdot, shape, metres, expected) => {
    expect(shapeAdjustedVdot(vdot, shape, metres)).toBeCloseTo(expected, 2);
  });

  it('predicts the four distances from the plain and the adjusted VDOT', () => {
    const predictions = racePredictions(50, 50);
    expect(predictions.map((p) => p.label)).toEqual(['5K', '10K', 'Half', 'Marathon']);
    expect(predictions[0].adjustedS).toBeCloseTo(predictions[0].vdotS, 6);
    expect(predictions[3].adjustedS).toBeGreaterThan(predictions[3].vdotS);
  });
});

describe('Tanda', () => {
  it('gives ≈ 11,982 s for 60 km a week at 300 s/km', () => {
    expect(tandaMarathonS(60, 300)).toBeCloseTo(11_982, 0);
  });

  const run = (date: string, km: number, fields = {}) =>
    makeActivity({ id: `${date}-${km}`, startLocal: `${date}T07:00:00`, distanceM: km * 1000, movingTimeS: km * 300, ...fields });

  it.each([
    [19.9, null],
    [20, 'answers'],
  ])('with %s km of running in the window: %s', (km, expected) => {
    const result = tandaPrediction([run('2026-03-10', km - 10), run('2026-01-14', 10)], '2026-03-10');
    expect(result === null ? null : 'answers').toBe(expected);
  });

  it('leaves out trainer runs, implausible runs and runs outside the 8 weeks, and credits rides on request', () => {
    const activities = [
      run('2026-03-10', 100),
      run('2026-01-13', 50),
      run('2026-03-09', 50, { isTrainer: true }),
      run('2026-03-08', 11_231.1, { movingTimeS: 3600, avgSpeedMps: 3119.75 }),
      makeActivity({ id: 'ride', sport: 'ride', sourceSportType: 'Ride', startLocal: '2026-03-01T09:00:00', distanceM: 60_000, movingTimeS: 7200, avgSpeedMps: 8.33 }),
    ];
    const plain = tandaPrediction(activities, '2026-03-10');
    expect(plain).toMatchObject({ weeklyKm: 12.5, paceSPerKm: 300 });
    expect(plain?.outsideFittedRange).toBe(true);
    expect(tandaPrediction(activities, '2026-03-10', 8, true)?.weeklyKm).toBeCloseTo(12.5 + 30 / 8, 9);
  });
});

describe('predictionRange', () => {
  it.each([
    [{ volume: null, speed: null, endurance: null }, null],
    [{ volume: 11_000, speed: null, endurance: Number.NaN }, { lo: 11_000, hi: 11_000, mid: 11_000 }],
    [{ volume: 11_000, speed: 0, endurance: 12_000 }, { lo: 11_000, hi: 12_000, mid: 11_500 }],
    [{ volume: 11_000, speed: 10_500, endurance: 12_000 }, { lo: 10_500, hi: 12_000, mid: 11_000 }],
  ])('%o → %o', (times, expected) => {
    const range = predictionRange(times);
    expect(range === null ? null : { lo: range.lo, hi: range.hi, mid: range.mid }).toEqual(expected);
  });

  it('keeps the models in their own order with their labels', () => {
    expect(predictionRange({ volume: 3, speed: 2, endurance: 1 })?.models.map((m) => m.label)).toEqual([
      'From volume and pace',
      'From your speed',
      'From your endurance',
    ]);
  });
});

describe('racePacePlan', () => {
  it('paces a 10,800 s marathon: slower start, settle pace, halfway split', () => {
    const plan = racePacePlan(10_800, 10_500, 11_200, 10_700);
    expect(plan.targetSPerKm).toBeCloseTo(255.95, 2);
    expect(plan.startSPerKm[0]).toBeCloseTo(260.95, 2);
    expect(plan.startSPerKm[1]).toBeCloseTo(265.95, 2);
    expect(plan.settleSPerKm).toBeCloseTo(254.95, 2);
    expect(plan.halfwayS).toBeCloseTo(5421, 0);
    expect(plan.ceilingSPerKm).toBeCloseTo(10_500 / 42.195, 9);
    expect(plan.cautiousSPerKm).toBeCloseTo(11_200 / 42.195, 9);
    expect(plan.goalMarginSPerKm).toBeCloseTo(-100 / 42.195, 9);
  });

  it('never puts the ceiling slower or the cautious pace faster than the finish time', () => {
    const plan = racePacePlan(10_800, 11_000, 10_000, null);
    expect([plan.ceilingSPerKm, plan.cautiousSPerKm]).toEqual([plan.targetSPerKm, plan.targetSPerKm]);
    expect([plan.goalSPerKm, plan.goalMarginSPerKm]).toEqual([null, null]);
  });
});

describe('time texts', () => {
  it.each([
    [239.6, '4:00', '4:00/km'],
    [3599.6, '1:00:00', '60:00/km'],
    [10_799.5, '3:00:00', '180:00/km'],
  ])('%s s reads %s and %s', (seconds, time, pace) => {
    expect(formatRaceTime(seconds)).toBe(time);
    expect(formatPacePerKm(seconds)).toBe(pace);
  });
});
