import { describe, expect, it } from 'vitest';
import { activityBuilder, activityFromRow, isImplausible, sportOf } from './activity';
import { makeActivity, makeRow } from './activityFixtures';

describe('activityFromRow', () => {
  it('copies a full row into the page record', () => {
    const row = makeRow({
      relative_effort: 42,
      is_commute: true,
      training_load: 120,
      avg_hr: 150,
      max_hr: 175,
      hr_zones_s: [1, 2, 3, 4, 5],
      source: 'garmin',
    });
    expect(activityFromRow(row)).toEqual({
      id: 'strava:1',
      startLocal: '2026-03-02T07:00:00',
      sport: 'run',
      sourceSportType: 'Run',
      name: 'Morning Run',
      distanceM: 10000,
      movingTimeS: 3000,
      elapsedTimeS: 3100,
      elevationGainM: 50,
      avgSpeedMps: 3.33,
      relativeEffort: 42,
      effortSource: 'strava',
      isCommute: true,
      isTrainer: false,
      trainingLoad: 120,
      avgHr: 150,
      maxHr: 175,
      hrZonesS: [1, 2, 3, 4, 5],
      source: 'garmin',
    });
  });

  it('fills missing numbers with 0 or null and leaves effort source and source out', () => {
    const row = makeRow({ distance_m: null, moving_time_s: 1200, elapsed_time_s: null, elevation_gain_m: null, avg_speed_mps: null });
    const activity = activityFromRow(row);
    expect(activity).toMatchObject({ distanceM: 0, movingTimeS: 1200, elapsedTimeS: 1200, elevationGainM: 0, avgSpeedMps: null });
    expect(activity).toMatchObject({ trainingLoad: null, avgHr: null, maxHr: null, hrZonesS: null, relativeEffort: null });
    expect('effortSource' in activity).toBe(false);
    expect('source' in activity).toBe(false);
    expect(activityFromRow(makeRow({ moving_time_s: null, elapsed_time_s: null })).elapsedTimeS).toBe(0);
  });

  // A Garmin row stored before its sync read a heart rate of 0 as none; a negative one stays to be left out.
  it.each([
    [0, 0, null, null],
    [0, 171, null, 171],
    [148, 0, 148, null],
    [-1, 171, -1, 171],
  ])('reads a stored average heart rate of %s and maximum of %s as %s and %s', (avg, max, avgHr, maxHr) => {
    expect(activityFromRow(makeRow({ avg_hr: avg, max_hr: max }))).toMatchObject({ avgHr, maxHr });
  });

  it('keeps an effort of 0 as Strava effort', () => {
    expect(activityFromRow(makeRow({ relative_effort: 0 }))).toMatchObject({ relativeEffort: 0, effortSource: 'strava' });
  });
});

describe('activityBuilder', () => {
  it('builds, for texts shared between rows, exactly the activities of each row alone', () => {
    const rows = [
      makeRow({ id: 'a', name: 'Morning run', source: 'garmin', relative_effort: 30 }),
      makeRow({ id: 'b', name: 'Morning run', source: 'garmin', hr_zones_s: [1, 2, 3, 4, 5] }),
      makeRow({ id: 'c', name: 'Commute', sport_type: 'Ride', is_commute: true, source: null }),
      makeRow({ id: 'd', name: 'Commute', sport_type: 'Ride', source: 'strava-export', avg_hr: 120 }),
    ];
    const activities = rows.map(activityBuilder());
    expect(activities).toStrictEqual(rows.map((row) => activityFromRow(row)));
    expect(activities.map((activity) => Object.keys(activity))).toEqual(rows.map((row) => Object.keys(activityFromRow(row))));
  });
});

describe('sportOf', () => {
  it.each([
    ['Run', 'run'], ['TrailRun', 'run'], ['VirtualRun', 'run'],
    ['Ride', 'ride'], ['GravelRide', 'ride'], ['Velomobile', 'ride'], ['MountainBikeRide', 'ride'],
    ['Swim', 'swim'],
    ['WeightTraining', 'strength'], ['Workout', 'strength'], ['HIIT', 'strength'],
    ['Walk', 'other'], ['Hike', 'other'], ['', 'other'], ['constructor', 'other'], ['toString', 'other'],
  ])('%s is %s', (type, sport) => {
    expect(sportOf(type)).toBe(sport);
  });
});

describe('isImplausible', () => {
  it.each([
    ['Ride', 20, 3600, false],
    ['Ride', 20.1, 3600, true],
    ['Velomobile', 30, 3600, false],
    ['Run', 7, 3600, false],
    ['Run', 7.01, 3600, true],
    ['Walk', 4.5, 3600, true],
    ['Run', null, 57600, false],
    ['Run', null, 57601, true],
    ['hasOwnProperty', 100, 3600, false],
  ] as const)('%s at %s m/s for %i s: %s', (type, speed, moving, expected) => {
    expect(isImplausible(makeActivity({ sourceSportType: type, avgSpeedMps: speed, movingTimeS: moving }))).toBe(expected);
  });

  it.each([
    ['distanceM', -1],
    ['movingTimeS', -447_940_370],
    ['elapsedTimeS', -1],
    ['elevationGainM', -0.5],
    ['avgSpeedMps', -3],
    ['relativeEffort', -142_161],
    ['trainingLoad', -1],
  ] as const)('leaves out an activity with a negative %s', (field, value) => {
    expect(isImplausible(makeActivity({ [field]: value }))).toBe(true);
    expect(isImplausible(makeActivity({ [field]: 0 }))).toBe(false);
  });

  // Rows an older store took before the bounds existed; the bound itself is still an athlete's.
  it.each([
    ['relativeEffort', 1_000_000, 60_000],
    ['trainingLoad', 1e9, 180_000],
    ['avgHr', 900, 250],
    ['maxHr', 251, 250],
    ['distanceM', 11_231_100, 10_000_000],
    ['elevationGainM', 2_605_000, 100_000],
  ] as const)('leaves out an activity whose %s is above its bound', (field, value, bound) => {
    expect(isImplausible(makeActivity({ [field]: value }))).toBe(true);
    expect(isImplausible(makeActivity({ [field]: bound }))).toBe(false);
  });

  it('leaves out an activity with a time in a heart-rate zone no activity holds', () => {
    expect(isImplausible(makeActivity({ hrZonesS: [1e9, 0, 0, 0, 0] }))).toBe(true);
    expect(isImplausible(makeActivity({ hrZonesS: [0, -1, 0, 0, 0] }))).toBe(true);
    expect(isImplausible(makeActivity({ hrZonesS: [2_592_000, 0, 0, 0, 0] }))).toBe(false);
  });
});
