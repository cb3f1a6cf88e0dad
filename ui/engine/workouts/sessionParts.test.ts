import { describe, expect, it } from 'vitest';
import { blockThird, distanceLabel, durationLabel, fitReps, jogRecoveryM, withWarmupCooldown } from './sessionParts';

describe('session part rules', () => {
  it.each([
    [7, 1400, 12, 3, undefined, 5], // the day leaves room for 5
    [4, 1400, 12, 3, undefined, 4],
    [8, 1400, 5, 3, undefined, 3], // never below the minimum
    [6, 1500, 12, 3, 3000, 6],
  ])('fitReps(%i, %i, %s km, min %i, reserve %s) = %i', (reps, perRep, dayKm, min, reserve, expected) => {
    expect(fitReps(reps, perRep, dayKm, min, reserve)).toBe(expected);
  });

  it.each([
    [7000, 12, 2000, 2500],
    [6900, 12, 2000, 2500],
    [8000, 10, 2000, 2000],
    [5830, 12, 1500, 3000],
    [5166, 12, 1500, 3500],
  ])('wraps %i m of work on a %i km day with %i m at least each side: %i', (mainM, dayKm, minimum, each) => {
    const { steps } = withWarmupCooldown([], mainM, dayKm, minimum);
    expect(steps).toEqual([
      { kind: 'warmup', zone: 'E', distanceM: each },
      { kind: 'cooldown', zone: 'E', distanceM: each },
    ]);
  });

  it.each([
    [0, 'a'],
    [0.33, 'a'],
    [1 / 3, 'b'],
    [0.5, 'b'],
    [2 / 3, 'c'],
    [1, 'c'],
  ])('blockThird at progress %s picks %s', (p, expected) => {
    expect(blockThird(p, 'a', 'b', 'c')).toBe(expected);
  });

  it.each([
    [200, 200],
    [800, 400],
    [1000, 500],
    [1100, 600], // 550 rounds half up
  ])('jogRecoveryM(%i) = %i', (rep, jog) => {
    expect(jogRecoveryM(rep)).toBe(jog);
  });

  it.each([
    [400, '400 m'],
    [999, '999 m'],
    [1000, '1 km'],
    [1200, '1.2 km'],
    [1609, '1.6 km'],
    [2050, '2.1 km'],
  ])('distanceLabel(%i) = %s', (metres, text) => {
    expect(distanceLabel(metres)).toBe(text);
  });

  it.each([
    [0, '0′'],
    [60, '1′'],
    [90, '1′30″'],
    [45, '45″'],
    [3600, '60′'],
    [75, '1′15″'],
    [65, '1′05″'],
    [59.6, '1′'],
  ])('durationLabel(%s) = %s', (seconds, text) => {
    expect(durationLabel(seconds)).toBe(text);
  });
});
