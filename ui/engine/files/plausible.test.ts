import { describe, expect, it } from 'vitest';
import activitiesHeader from '../../../src/db/activities.h?raw';
import { implausibleSummary, plausibleRanges } from './plausible';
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
    expect([plausibleRanges.distanceM[1], plausibleRanges.timeS[1], plausibleRanges.ascentM[1], plausibleRanges.speedMps[1]]).toEqual([
      native('kMaxActivityDistanceM'),
      native('kMaxActivityTimeS'),
      native('kMaxActivityClimbM'),
      native('kMaxActivitySpeedMps'),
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
  ])('%s', (_name, fields, expected) => {
    expect(implausibleSummary({ ...summary, ...fields })).toBe(expected);
  });
});
