import { describe, expect, it } from 'vitest';
import { paceMid, zonePace } from '../paces/paces';
import { repeat, step } from './sessionParts';
import type { Workout } from '../types';
import { flattenSteps, qualityCapKm, qualityTotals, stepDistanceM, stepDurationS, workoutTimeline, workoutTotals } from './workout';

const intervals: Workout = {
  steps: [
    step('warmup', 'E', { distanceM: 2000 }),
    repeat(3, [step('work', 'I', { distanceM: 1000 }), step('recovery', 'jog', { durationS: 120 })]),
    step('cooldown', 'E', { distanceM: 2000 }),
  ],
};

describe('step measures', () => {
  const easyMid = paceMid(zonePace('E', 50));
  it.each([
    ['a distance step', step('steady', 'E', { distanceM: 5000 }), 5000, 5 * easyMid],
    ['a timed step', step('steady', 'E', { durationS: 600 }), (600 / easyMid) * 1000, 600],
    ['a step with both', step('steady', 'E', { distanceM: 1000, durationS: 100 }), 1000, 100],
    ['a step with neither', step('steady', 'E', {}), 0, 0],
  ])('%s', (_, s, distanceM, durationS) => {
    expect(stepDistanceM(s, 50)).toBeCloseTo(distanceM, 9);
    expect(stepDurationS(s, 50)).toBeCloseTo(durationS, 9);
  });
});

describe('workout measures', () => {
  it('expands repeats in running order', () => {
    expect(flattenSteps(intervals).map((s) => s.kind)).toEqual([
      'warmup', 'work', 'recovery', 'work', 'recovery', 'work', 'recovery', 'cooldown',
    ]);
  });

  it('sums the whole workout and the part faster than easy', () => {
    const jogM = stepDistanceM(step('recovery', 'jog', { durationS: 120 }), 50);
    const iS = stepDurationS(step('work', 'I', { distanceM: 1000 }), 50);
    expect(workoutTotals(intervals, 50).distanceM).toBeCloseTo(7000 + 3 * jogM, 9);
    expect(qualityTotals(intervals, 50)).toEqual({ distanceM: 3000, durationS: 3 * iS });
  });

  it('lays out a timeline with rounds, each start after the previous step', () => {
    const timeline = workoutTimeline({ steps: [intervals.steps[1]] }, 50);
    expect(timeline.map((t) => [t.index, t.kind, t.round])).toEqual([
      [0, 'work', { n: 1, of: 3 }],
      [1, 'recovery', { n: 1, of: 3 }],
      [2, 'work', { n: 2, of: 3 }],
      [3, 'recovery', { n: 2, of: 3 }],
      [4, 'work', { n: 3, of: 3 }],
      [5, 'recovery', { n: 3, of: 3 }],
    ]);
    timeline.slice(1).forEach((entry, i) => {
      expect(entry.startS).toBeCloseTo(timeline[i].startS + timeline[i].durationS, 9);
      expect(entry.startM).toBeCloseTo(timeline[i].startM + timeline[i].distanceM, 9);
    });
    expect(timeline[1].pace).toEqual(zonePace('jog', 50));
  });

  it('gives a plain step no round', () => {
    expect(workoutTimeline({ steps: [step('steady', 'E', { distanceM: 1000 })] }, 50)[0]).not.toHaveProperty('round');
  });
});

describe('qualityCapKm', () => {
  it.each([
    ['T', 60, undefined, 6],
    ['I', 60, undefined, 4.8],
    ['I', 150, undefined, 10],
    ['R', 60, undefined, 3],
    ['R', 200, undefined, 8],
    ['H', 60, undefined, 9],
    ['H', 120, undefined, 16],
    ['M', 60, undefined, 12],
    ['M', 160, undefined, 29],
    ['M', 160, 40, (110 * 60) / paceMid(zonePace('M', 40))],
    ['E', 60, undefined, undefined],
    ['jog', 60, undefined, undefined],
    ['hill', 60, undefined, undefined],
  ] as const)('%s in a %i km week (VDOT %s) caps at %s km', (zone, weekKm, vdot, cap) => {
    expect(qualityCapKm(zone, weekKm, vdot)).toBe(cap);
  });
});
