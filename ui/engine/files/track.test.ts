import { describe, expect, it } from 'vitest';
import { fillSpeeds, haversineM, withoutDistanceGlitches } from './track';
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

describe('withoutDistanceGlitches', () => {
  const p = (t: number, distanceM: number | null): TrackPoint => ({
    t, distanceM, speedMps: null, hr: null, altitudeM: null, cadence: null, power: null,
  });
  const distances = (points: TrackPoint[]) => withoutDistanceGlitches(points, 12.5).records.map((x) => x.distanceM);

  it.each([
    ['a sound run stays as it is, a backwards step included', [0, 3, 6, 5, 9], [0, 3, 6, 5, 9], 0],
    ['a fix 5 km off the track: out and back add nothing', [0, 3, 5006, 10009, 10012], [0, 3, 3, 3, 6], 2],
    ['a counter that jumps 5 km and counts on from there', [0, 3, 5006, 5009, 5012], [0, 3, 3, 6, 9], 1],
    ['a counter that spikes and comes back', [0, 3, 5006, 9, 12], [0, 3, 3, 3, 6], 2],
    ['a first fix far off (a cold start)', [0, 800, 803, 806, 809], [0, 0, 3, 6, 9], 1],
  ])('%s', (_, raw, clean, glitches) => {
    const points = raw.map((d, t) => p(t, d));
    const result = withoutDistanceGlitches(points, 12.5);
    expect(result.records.map((x) => x.distanceM)).toEqual(clean);
    expect(result.glitches).toBe(glitches);
  });

  it('counts a step over its own time, at least a second, and passes samples without a distance', () => {
    // 600 m after a ten-minute stop is walking pace; two samples in the same second may still move 12 m.
    expect(distances([p(0, 0), p(600, 600), p(600, 612), p(601, null), p(602, 620)])).toEqual([0, 600, 612, null, 620]);
    expect(distances([p(0, 0), p(1, 13)])).toEqual([0, 0]);
  });
});
