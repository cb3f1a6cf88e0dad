import { describe, expect, it } from 'vitest';
import { buildSession } from './buildSession';
import { describeWorkout } from './describeWorkout';
import { repeat, step } from './sessionParts';
import type { SessionType, Workout } from '../types';

const sessionSpec = { dayKm: 12, weekKm: 60, progress: 0.5, cutback: false, blockKind: 'build' as const, weekIndex: 2, vdot: 50 };
const built = (type: SessionType, fields = {}) => buildSession(type, { ...sessionSpec, ...fields }).workout;

describe('describeWorkout', () => {
  it.each([
    ['hills', built('hills'), 'Hill repeats 14×45″ @ uphill'],
    ['intervals', built('intervals'), 'Intervals 5×1 km @ I'],
    ['repetitions', built('repetitions'), 'Repetitions 10×400 m @ R'],
    ['threshold', { steps: [repeat(4, [step('work', 'T', { durationS: 359.6 }), step('recovery', 'jog', { durationS: 60 })])] }, 'Threshold 4×6′ @ T'],
    ['intervals', { steps: [repeat(3, [step('recovery', 'jog', { durationS: 60 })])] }, 'Intervals 0.5 km'],
    ['strides', built('strides'), 'Easy 12 km + 6 strides'],
    ['long', built('long', { dayKm: 20, weekIndex: 3 }), 'Long run 20 km (last 8 @ MP)'],
    ['marathonPace', built('marathonPace'), 'Marathon pace 8 km @ MP'],
    ['test', built('test'), 'Fitness test: 30′ all-out'],
    ['progression', built('progression'), 'Progression run 3 km @ MP'],
    ['easy', built('easy'), 'Easy 12 km'],
    ['strides', { steps: [step('steady', 'E', { distanceM: 8200 })] }, 'Easy + strides 8 km'],
  ] as [SessionType, Workout, string][])('%s: %s', (type, workout, title) => {
    expect(describeWorkout(type, workout, 50)).toBe(title);
  });
});
