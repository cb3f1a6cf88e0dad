import { describe, expect, it } from 'vitest';
import healthHeader from '../../../src/garmin/health.h?raw';
import type { DailyHealth } from '../types';
import { boundedHealthDay, healthBounds } from './healthBounds';

const day: DailyHealth = {
  date: '2026-03-02',
  restingHr: 48,
  hrvNight: 60,
  hrvWeekly: 62,
  hrvStatus: 'BALANCED',
  hrvLow: 52,
  hrvHigh: 70,
  sleepS: 27_000,
  sleepScore: 80,
  bodyBatteryMax: 90,
  bodyBatteryMin: 20,
  stressAvg: 30,
};

describe('health bounds', () => {
  it('are the bounds the native store leaves values beyond out at', () => {
    const native = (name: string) => Number(new RegExp(`${name} = ([\\d']+);`).exec(healthHeader)?.[1]?.replaceAll("'", ''));
    expect(healthBounds).toEqual({
      restingHr: [native('kMinRestingHrBpm'), native('kMaxRestingHrBpm')],
      hrv: [native('kMinHrvMs'), native('kMaxHrvMs')],
      sleepS: [native('kMinSleepS'), native('kMaxSleepS')],
      score: [0, native('kMaxHealthScore')],
    });
  });

  it('reads a value beyond its bound as missing and keeps the rest of the day', () => {
    const damaged = { ...day, restingHr: 500, hrvNight: 5000, hrvLow: -10, sleepS: 1e9, stressAvg: -1, bodyBatteryMax: 101 };
    expect(boundedHealthDay(damaged)).toEqual({ ...day, restingHr: null, hrvNight: null, hrvLow: null, sleepS: null, stressAvg: null, bodyBatteryMax: null });
  });

  it('keeps a sound day, and the bounds themselves, as the same object', () => {
    expect(boundedHealthDay(day)).toBe(day);
    const edges = { ...day, restingHr: 20, hrvNight: 500, sleepS: 86_400, sleepScore: 0, stressAvg: 100 };
    expect(boundedHealthDay(edges)).toBe(edges);
  });
});
