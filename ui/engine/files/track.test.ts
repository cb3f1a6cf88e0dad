import { describe, expect, it } from 'vitest';
import { fillSpeeds, haversineM } from './track';
import type { TrackPoint } from './types';

describe('haversineM', () => {
  it.each([
    [0, 0, 0, 1, 111_195.08],
    [47, 8, 47.0001, 8, 11.12],
    [0, 0, 0, 0, 0],
    [0, 0, 0, 180, 20_015_114.44],
  ])('(%d, %d) → (%d, %d) is %d m', (lat1, lon1, lat2, lon2, metres) => {
    expect(haversineM(lat1, lon1, lat2, lon2)).toBeCloseTo(metres, 1);
  });
});

describe('fillSpeeds', () => {
  const p = (t: number, distanceM: number | null, speedMps: number | null = null): TrackPoint => ({
    t, distanceM, speedMps, hr: null, altitudeM: null, cadence: null, power: null,
  });

  it('fills only missing speeds, never below 0, null without distance or time', () => {
    const out = fillSpeeds([p(0, 0), p(1, 3), p(2, 2, 9), p(3, null), p(4, 1)]);
    expect(out.map((x) => x.speedMps)).toEqual([1, null, 9, 0, 0]);
    expect(fillSpeeds([p(5, 0), p(5, 3)]).map((x) => x.speedMps)).toEqual([null, null]);
  });
});
