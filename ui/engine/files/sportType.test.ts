import { describe, expect, it } from 'vitest';
import { normalizeSportType } from './sportType';

describe('normalizeSportType', () => {
  it.each([
    ['running', 'Run'], ['trail_running', 'TrailRun'], ['VirtualRun', 'Run'], ['9', 'Run'], ['1', 'Run'],
    ['indoor_cycling', 'VirtualRide'], ['virtual ride', 'VirtualRide'], ['mountain_biking', 'MountainBikeRide'],
    ['gravel-cycling', 'GravelRide'], ['cycling', 'Ride'], ['e_biking', 'Ride'], ['2', 'Ride'], ['Biking', 'Ride'],
    ['swimming', 'Swim'], ['walking', 'Walk'], ['hiking', 'Hike'],
    ['strength_training', 'WeightTraining'], ['training', 'WeightTraining'], ['yoga', 'Workout'],
    ['', 'Workout'], [null, 'Workout'], ['19', 'Workout'],
  ])('%s → %s', (text, type) => {
    expect(normalizeSportType(text)).toBe(type);
  });
});
