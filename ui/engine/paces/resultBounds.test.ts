import { describe, expect, it } from 'vitest';
import { implausibleResult, isPlausibleResult } from './resultBounds';

describe('isPlausibleResult', () => {
  it.each([
    ['a 19:08 5K', 5000, 1148, true],
    ['no time', 5000, 0, false],
    ['a negative time', 5000, -60, false],
    ['not a number', 5000, Number.NaN, false],
    ['one second over 5 km', 5000, 1, false],
    ['19:08:00 for a 5K (0.07 m/s)', 5000, 68_880, false],
    ['exactly 7 m/s', 7000, 1000, true],
    ['just over 7 m/s', 7000, 999, false],
    ['exactly 0.8 m/s', 800, 1000, true],
    ['just under 0.8 m/s', 800, 1001, false],
    ['no distance, a positive time', null, 3600, true],
    ['no distance, no time', null, 0, false],
    ['a zero distance counts as none', 0, 3600, true],
  ])('%s', (_, distanceM, seconds, plausible) => {
    expect(isPlausibleResult(distanceM, seconds)).toBe(plausible);
  });
});

describe('implausibleResult', () => {
  it.each([
    ['5K', 5000, 1, "5K in 0:01 isn't a plausible result."],
    ['5K', 5000, 0, "5K in 0:00 isn't a plausible result."],
    ['5K', 5000, 150, "5K in 2:30 isn't a plausible result."],
    ['5K', 5000, 68_880, "5K in 19:08:00 isn't a plausible result."],
    // The time as typed, not the whole minutes the store would name.
    ['Marathon', 42_195, 90.5 * 60, "Marathon in 1:30:30 isn't a plausible result."],
    ['Berlin', 42_195, 3 * 3600, null],
  ])('%s over %s m in %s s', (name, distanceM, seconds, message) => {
    expect(implausibleResult(name, distanceM, seconds)).toBe(message);
  });
});
