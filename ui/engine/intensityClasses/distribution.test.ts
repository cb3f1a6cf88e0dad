import { describe, expect, it } from 'vitest';
import { other, run } from '../checks/sessionFixtures';
import type { IntensityMix } from '../model/intensity';
import { paceMid, zonePace } from '../paces/paces';
import type { BlockKind } from '../types';
import { classifyDistribution, expectedDistribution, plannedIntensityMix } from './distribution';

const mix = (easy: number, moderate: number, hard: number, unknown = 0): IntensityMix => ({ easy, moderate, hard, unknown });

describe('classifyDistribution', () => {
  it.each([
    ['no known time', mix(0, 0, 0), null],
    ['only unknown time', mix(0, 0, 0, 90), null],
    ['moderate and hard under 5 %', mix(96, 2, 2), 'easy'],
    ['moderate and hard at exactly 5 % (the test is strict)', mix(95, 3, 2), 'pyramidal'],
    ['moderate and hard at 5 % with the binary noise of fractional minutes', mix(19.95, 0.7, 0.35), 'pyramidal'],
    ['moderate equal to easy', mix(40, 40, 20), 'threshold'],
    ['hard above moderate', mix(80, 5, 15), 'polarized'],
    ['hard equal to moderate, below easy', mix(80, 10, 10), 'pyramidal'],
    ['unknown time left out of the total', mix(96, 2, 2, 1000), 'easy'],
  ])('%s gives %s', (_name, value, shape) => {
    expect(classifyDistribution(value)).toBe(shape);
  });
});

describe('expectedDistribution', () => {
  it.each<[BlockKind | null, string | null]>([
    ['recovery', 'easy'],
    ['returnToRun', 'easy'],
    ['offSeason', 'easy'],
    ['speed', 'polarized'],
    ['base', 'pyramidal'],
    ['taper', 'pyramidal'],
    ['threshold', 'pyramidal'],
    ['cycling', null],
    ['cyclingMaintenance', null],
    [null, null],
  ])('a %s block calls for %s', (kind, shape) => {
    expect(expectedDistribution(kind)).toBe(shape);
  });
});

describe('plannedIntensityMix', () => {
  it('counts races as moderate, speed as hard, endurance as easy, and skips rides and gym', () => {
    const intervals = run(1, 'intervals', 8, {
      workout: { steps: [{ kind: 'warmup', zone: 'E', durationS: 900 }, { kind: 'work', zone: 'I', distanceM: 3000 }, { kind: 'work', zone: 'T', durationS: 600 }] },
    });
    const sessions = [run(0, 'easy', 10, { durationS: 3600 }), intervals, run(6, 'race', 10, { durationS: 2400 }), other(2, 'ride', 'ride'), other(3, 'gym', 'gym')];
    const result = plannedIntensityMix(sessions, 50);
    expect(result.easy).toBeCloseTo(60 + 15, 9);
    expect(result.moderate).toBeCloseTo(40 + 10, 9);
    expect(result.hard).toBeCloseTo((3 * paceMid(zonePace('I', 50))) / 60, 9);
    expect(result.unknown).toBe(0);
  });
});
