import { describe, expect, it } from 'vitest';
import {
  distanceInTime,
  formatPace,
  formatPaceRange,
  effortVdot,
  isHumanEffort,
  isPlausibleVdot,
  paceMid,
  raceTimeForVdot,
  trainingPaces,
  vdotFromPerformance,
  velocityForVo2,
  vo2Cost,
  zonePace,
} from './paces';
import { roundTo } from '../numbers/rounding';
import type { PaceZones } from '../types';

describe('VDOT equations', () => {
  it.each([
    [5000, 1500, 38.31],
    [5000, 1148, 52.45],
    [42195, 10800, 53.53],
    [10000, 2400, 51.94],
  ])('%i m in %i s gives VDOT %s', (distanceM, timeS, vdot) => {
    expect(roundTo(vdotFromPerformance(distanceM, timeS), 2)).toBe(vdot);
  });

  it.each([
    [50, 42195, 11440],
    [50, 5000, 1196],
    [38.31, 5000, 1500],
  ])('VDOT %s runs %i m in about %i s', (vdot, distanceM, timeS) => {
    expect(raceTimeForVdot(vdot, distanceM)).toBeCloseTo(timeS, -0.5);
  });

  it('race time and distance in a time are inverses of the VDOT of a performance', () => {
    const timeS = raceTimeForVdot(47.3, 21097.5);
    expect(vdotFromPerformance(21097.5, timeS)).toBeCloseTo(47.3, 6);
    expect(distanceInTime(47.3, timeS)).toBeCloseTo(21097.5, 3);
  });

  it('finds the speed of an oxygen uptake', () => {
    expect(vo2Cost(velocityForVo2(42))).toBeCloseTo(42, 9);
  });

  it.each([
    ['a VDOT too low for 12 hours', () => raceTimeForVdot(5, 42195), 43200],
    ['a VDOT too high for one minute', () => raceTimeForVdot(300, 1000), 60],
    ['a distance beyond 100 km', () => distanceInTime(90, 36000), 100000],
  ])('stays inside its bracket for %s', (_, compute, bound) => {
    expect(compute()).toBeCloseTo(bound, 3);
  });
});

describe('training paces', () => {
  const shown = (paces: PaceZones) =>
    Object.fromEntries(Object.entries(paces).map(([zone, range]) => [zone, formatPaceRange(range)]));

  it.each([
    [40, { E: '6:15–6:54', M: '5:27', H: '5:15', T: '5:03', I: '4:41', R: '4:25' }],
    [50, { E: '5:14–5:47', M: '4:31', H: '4:20', T: '4:13', I: '3:55', R: '3:37' }],
    [60, { E: '4:31–5:00', M: '3:52', H: '3:42', T: '3:38', I: '3:23', R: '3:05' }],
  ])('VDOT %i shows %o', (vdot, expected) => {
    expect(shown(trainingPaces(vdot))).toEqual(expected);
  });

  it('derives the windows of the other zones from the six paces', () => {
    const paces = trainingPaces(50);
    expect(zonePace('jog', 50)).toEqual({ fast: paces.E.slow, slow: paces.E.slow + 30 });
    expect(zonePace('jog', 50).fast).toBeCloseTo(347.2, 1);
    expect(zonePace('hill', 50)).toEqual({ fast: paces.I.slow + 20, slow: paces.I.slow + 60 });
    expect(zonePace('T', 50)).toEqual(paces.T);
    expect(formatPaceRange(zonePace('test', 50))).toBe('4:04');
    expect(zonePace('test', 50).slow - zonePace('test', 50).fast).toBeCloseTo(6, 9);
  });

  it('hands out paces that a caller may change without changing the next answer', () => {
    const first = trainingPaces(50);
    first.E.fast = 0;
    zonePace('T', 50).fast = 0;
    zonePace('test', 50).fast = 0;
    expect(shown(trainingPaces(50))).toEqual({ E: '5:14–5:47', M: '4:31', H: '4:20', T: '4:13', I: '3:55', R: '3:37' });
    expect(formatPaceRange(zonePace('test', 50))).toBe('4:04');
  });

  it.each([5, 150, 1000])('gives finite paces for the implausible VDOT %i', (vdot) => {
    for (const range of Object.values(trainingPaces(vdot))) {
      expect(Number.isFinite(range.fast) && Number.isFinite(range.slow)).toBe(true);
    }
  });
});

describe('pace formatting', () => {
  it.each([
    [239.5, '4:00'],
    [239.49, '3:59'],
    [245, '4:05'],
    [600, '10:00'],
    [59.6, '1:00'],
  ])('formatPace(%s) = %s', (pace, text) => {
    expect(formatPace(pace)).toBe(text);
  });

  it.each([
    [{ fast: 300, slow: 307 }, '5:04'],
    [{ fast: 300, slow: 307.5 }, '5:00–5:08'],
    [{ fast: 250.5, slow: 256.5 }, '4:14'],
  ])('formatPaceRange(%o) = %s', (range, text) => {
    expect(formatPaceRange(range)).toBe(text);
  });

  it('takes the middle of a window', () => {
    expect(paceMid({ fast: 300, slow: 310 })).toBe(305);
  });
});

describe('isPlausibleVdot', () => {
  it.each([
    [19.99, false],
    [20, true],
    [90, true],
    [90.01, false],
    [NaN, false],
    [Infinity, false],
  ])('%s → %s', (value, plausible) => {
    expect(isPlausibleVdot(value)).toBe(plausible);
  });
});

describe('effortVdot', () => {
  it.each([
    ['a 25-minute 5 km', 5000, 1500, 38.31],
    ['the 5 km world record', 5000, 755, 85.3],
    ['5 km in a minute', 5000, 60, null],
    ['1 km in 0.2 s', 1000, 0.2, null],
    ['1 km in 1 hour, too slow for a VDOT', 1000, 3600, null],
    ['no time', 5000, 0, null],
    ['no distance', 0, 600, null],
  ])('%s → %s', (_, distanceM, timeS, vdot) => {
    const found = effortVdot(distanceM, timeS);
    if (vdot === null) expect(found).toBeNull();
    else expect(found).toBeCloseTo(vdot, 1);
  });

  it('calls a standing still effort human, so a slow best is kept', () => {
    expect([isHumanEffort(0, 180), isHumanEffort(1000, 3600), isHumanEffort(1000, 0.2)]).toEqual([true, true, false]);
  });
});
