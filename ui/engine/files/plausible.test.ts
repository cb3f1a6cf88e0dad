import { describe, expect, it } from 'vitest';
import activitiesHeader from '../../../src/db/activities.h?raw';
import type { ActivityRow } from '../types';
import { implausibleRow, implausibleSummary, plausibleRanges } from './plausible';
import type { FileSummary } from './types';

const summary: FileSummary = {
  startLocal: '2024-03-05T08:00:00',
  sportType: 'Run',
  distanceM: 10_000,
  movingTimeS: 3000,
  elapsedTimeS: 3100,
  elevationGainM: 80,
  avgHr: 150,
  maxHr: 170,
  avgCadence: 85,
  avgSpeedMps: 10_000 / 3000,
};

describe('implausibleSummary', () => {
  it('uses the bounds the native store refuses rows beyond', () => {
    const native = (name: string) => {
      const text = new RegExp(`${name} = ([\\d' *]+);`).exec(activitiesHeader)?.[1];
      return text === undefined ? undefined : text.replaceAll("'", '').split('*').reduce((product, part) => product * Number(part), 1);
    };
    expect([
      plausibleRanges.distanceM[1],
      plausibleRanges.timeS[1],
      plausibleRanges.ascentM[1],
      plausibleRanges.speedMps[1],
      plausibleRanges.effort[1],
      plausibleRanges.trainingLoad[1],
      plausibleRanges.calories[1],
      plausibleRanges.hr[1],
      plausibleRanges.cadence[1],
    ]).toEqual([
      native('kMaxActivityDistanceM'),
      native('kMaxActivityTimeS'),
      native('kMaxActivityClimbM'),
      native('kMaxActivitySpeedMps'),
      native('kMaxActivityEffort'),
      native('kMaxActivityTrainingLoad'),
      native('kMaxActivityCalories'),
      native('kMaxHeartRateBpm'),
      native('kMaxCadencePerMinute'),
    ]);
  });

  it.each<[string, Partial<FileSummary>, string | null]>([
    ['a sound run', {}, null],
    ['a 30-day ride of 10,000 km with 100 km of climb', { distanceM: 1e7, movingTimeS: 2_592_000, elapsedTimeS: 2_592_000, elevationGainM: 1e5, avgSpeedMps: 3.86 }, null],
    ['no distance and no speed', { distanceM: null, avgSpeedMps: null, elevationGainM: null }, null],
    ['a negative moving time', { movingTimeS: -447_940_370 }, 'moving time −447940370 s is outside 0 – 2592000 s'],
    ['1.1e9 s elapsed', { elapsedTimeS: 1.1e9 }, 'elapsed time 1100000000 s is outside 0 – 2592000 s'],
    ['a negative distance', { distanceM: -5 }, 'distance −5 m is outside 0 – 10000000 m'],
    ['2,605 km of climb', { elevationGainM: 2_605_000 }, 'elevation gain 2605000 m is outside 0 – 100000 m'],
    ['139 km/s', { avgSpeedMps: 139_000 / 0.9999 }, 'average speed 139013.9014 m/s is outside 0 – 100 m/s'],
    ['a start in 1800', { startLocal: '1800-06-01T06:00:00' }, 'start 01/06/1800 is outside 01/01/1900 – 31/12/2099'],
    ['a start in 2200', { startLocal: '2200-06-01T06:00:00' }, 'start 01/06/2200 is outside 01/01/1900 – 31/12/2099'],
    ['a start on the first day kept', { startLocal: '1900-01-01T00:00:00' }, null],
    ['a start on the last day kept', { startLocal: '2099-12-31T23:59:59' }, null],
  ])('%s', (_name, fields, expected) => {
    expect(implausibleSummary({ ...summary, ...fields })).toBe(expected);
  });
});

const row: Partial<ActivityRow> = {
  id: 'strava:1',
  distance_m: 10_000,
  moving_time_s: 3000,
  elapsed_time_s: 3100,
  elevation_gain_m: 80,
  avg_speed_mps: 3.33,
  max_speed_mps: 5.2,
  relative_effort: 64,
  calories: 700,
  training_load: 120,
  avg_hr: 150,
  max_hr: 178,
  avg_cadence: 172,
};

// The same table as the native store's check, so that the page refuses what the store would.
describe('implausibleRow', () => {
  it.each<[string, Partial<ActivityRow>, string | null]>([
    ['a sound run', {}, null],
    ['nothing measured', { distance_m: null, moving_time_s: null, relative_effort: null, avg_hr: null }, null],
    [
      "a 30-day ultra's effort, load, heart rates and calories, at the highest cadence",
      { distance_m: 3e6, moving_time_s: 2_592_000, elapsed_time_s: 2_592_000, avg_speed_mps: 1.2, relative_effort: 45_000, training_load: 130_000, avg_hr: 118, max_hr: 201, calories: 450_000, avg_cadence: 300 },
      null,
    ],
    ['an effort of 1,000,000', { relative_effort: 1_000_000 }, 'relative effort 1000000 is outside 0 – 60000'],
    ['a training load of 1e9', { training_load: 1e9 }, 'training load 1000000000 is outside 0 – 180000'],
    ['an average heart rate of 900', { avg_hr: 900 }, 'average heart rate 900 bpm is outside 0 – 250 bpm'],
    ['a negative maximum heart rate', { max_hr: -1 }, 'maximum heart rate −1 bpm is outside 0 – 250 bpm'],
    ['an average cadence of 1e9', { avg_cadence: 1e9 }, 'average cadence 1000000000 per minute is outside 0 – 300 per minute'],
    ['a negative average cadence', { avg_cadence: -1 }, 'average cadence −1 per minute is outside 0 – 300 per minute'],
    ['the maximum speed before the cadence', { max_speed_mps: 4755, avg_cadence: 1e9 }, 'maximum speed 4755 m/s is outside 0 – 100 m/s'],
    ['calories −5', { calories: -5 }, 'calories −5 is outside 0 – 600000'],
    ['a maximum speed of 4,755 m/s', { max_speed_mps: 4755 }, 'maximum speed 4755 m/s is outside 0 – 100 m/s'],
    ['7,851 km in half an hour, no speed', { distance_m: 7_851_000, moving_time_s: 1800, avg_speed_mps: null }, 'average speed 4361.666667 m/s is outside 0 – 100 m/s'],
    ['the summary before the effort', { elevation_gain_m: 2_605_000, relative_effort: 1e6 }, 'elevation gain 2605000 m is outside 0 – 100000 m'],
    ['a start in 1850, before any value', { start_local: '1850-04-02T09:00:00', relative_effort: 1e6 }, 'start 02/04/1850 is outside 01/01/1900 – 31/12/2099'],
    ['a start that is no date', { start_local: 'soon' }, 'start soon is outside 01/01/1900 – 31/12/2099'],
  ])('%s', (_name, fields, expected) => {
    expect(implausibleRow({ ...row, ...fields })).toBe(expected);
  });
});
