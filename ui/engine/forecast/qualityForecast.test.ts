import { describe, expect, it } from 'vitest';
import type { BlockDose } from './blockDoses';
import type { DoseEffect, Quality } from './qualities';
import { effectRange, forecastPosition, qualityForecast } from './qualityForecast';

describe('effectRange', () => {
  it.each([
    ['threshold', 'develop', 12, false, [1.8, 5.4]],
    ['speed', 'develop', 20, false, [2.25, 6.75]],
    ['vo2max', 'maintain', 8, false, [-0.5, 0.5]],
    ['vo2max', 'fade', 8, true, [-3, -1]],
    ['vo2max', 'fade', 8, false, [-6, -2]],
    ['threshold', 'fade', 40, true, [-3, -3]],
    ['speed', 'fade', 8, true, [-6, -2]],
    ['durability', 'develop', 12, false, [6, 18]],
    ['durability', 'maintain', 12, false, [-2, 2]],
    ['durability', 'fade', 8, false, [-6, -2]],
    ['durability', 'fade', 48, false, [-10, -10]],
  ] as [Quality, DoseEffect, number, boolean, [number, number]][])('%s %s over %s weeks (volume held: %s)', (quality, effect, weeks, held, [lo, hi]) => {
    const [down, up] = effectRange(quality, effect, weeks, held);
    expect(down).toBeCloseTo(lo, 9);
    expect(up).toBeCloseTo(hi, 9);
  });
});

function dose(to: string, weeks: number, effect: DoseEffect, volumeHeld = false): BlockDose {
  const effects = { vo2max: effect, speed: effect, threshold: effect, durability: effect, endurance: effect };
  return { to, weeks, effect: effects, volumeHeld } as BlockDose;
}

describe('qualityForecast', () => {
  const levels = { vo2max: 40, speed: 128, threshold: null, durability: 3, endurance: 80 };
  const doses = [dose('2026-04-05', 8, 'fade'), dose('2026-05-31', 8, 'fade'), dose('2026-06-28', 20, 'develop')];
  const shapeAt = (date: string) => (date === '2026-05-31' ? null : 100);
  const fc = qualityForecast(levels, doses, '2026-03-04', shapeAt);

  it('starts each band today and never lets it fall more than 8 points, nor leave 0..130', () => {
    expect(fc.map((f) => f.quality)).toEqual(['vo2max', 'speed', 'threshold', 'durability', 'endurance']);
    expect(fc[0].points).toEqual([
      { date: '2026-03-04', lo: 40, hi: 40 },
      { date: '2026-04-05', lo: 34, hi: 38 },
      { date: '2026-05-31', lo: 32, hi: 36 },
      { date: '2026-06-28', lo: 34.25, hi: 42.75 },
    ]);
    expect(fc[1].points.map((p) => p.hi)).toEqual([128, 126, 124, 130]);
    expect(fc[3].points.map((p) => p.lo)).toEqual([3, 0, 0, 2.5]);
  });

  it('has no band without a start level, and takes endurance from the projected shape', () => {
    expect(fc[2]).toEqual({ quality: 'threshold', start: null, points: [] });
    expect(fc[4].points).toEqual([
      { date: '2026-03-04', lo: 80, hi: 80 },
      { date: '2026-04-05', lo: 95, hi: 105 },
      { date: '2026-06-28', lo: 95, hi: 105 },
    ]);
  });
});

describe('forecastPosition', () => {
  const forecast = {
    quality: 'threshold' as const,
    start: 80,
    points: [
      { date: '2026-03-02', lo: 80, hi: 80 },
      { date: '2026-03-30', lo: 82, hi: 90 },
    ],
  };

  it.each([
    ['2026-03-16', 80.9, 'below'],
    ['2026-03-16', 81, 'inside'],
    ['2026-03-16', 85, 'inside'],
    ['2026-03-16', 85.1, 'above'],
    ['2026-03-02', 80, 'inside'],
    ['2026-03-30', 91, 'above'],
    ['2026-03-01', 80, null],
    ['2026-03-31', 80, null],
  ])('on %s a value of %s lies %s', (date, value, position) => {
    expect(forecastPosition(forecast, date, value)).toBe(position);
  });

  it('needs two points', () => {
    expect(forecastPosition({ ...forecast, points: forecast.points.slice(0, 1) }, '2026-03-02', 80)).toBeNull();
  });
});
