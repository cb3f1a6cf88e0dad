import { describe, expect, it } from 'vitest';
import { addDays } from '../dates/dates';
import type { DailyHealth } from '../types';
import { makeHealthDay } from './healthFixtures';
import { baselineDelta, recoveryStatus } from './recoveryStatus';

const today = '2026-03-10';

const day = makeHealthDay;

/** 61 days ending today: the usual value before the last week, the recent value in it. */
function series(usual: Partial<DailyHealth>, recent: Partial<DailyHealth>): DailyHealth[] {
  return Array.from({ length: 61 }, (_, i) => {
    const date = addDays(today, i - 60);
    return day(date, i >= 54 ? recent : usual);
  });
}

describe('baselineDelta', () => {
  it('takes the last 7 days and days −60 to −7, skipping nulls and days outside', () => {
    const days = [
      day(addDays(today, -61), { restingHr: 90 }),
      day(addDays(today, -60), { restingHr: 50 }),
      day(addDays(today, -7), { restingHr: 52 }),
      day(addDays(today, -6), { restingHr: 56 }),
      day(addDays(today, -1), { restingHr: null }),
      day(today, { restingHr: 58 }),
      day(addDays(today, 1), { restingHr: 99 }),
    ];
    expect(baselineDelta(days, (d) => d.restingHr, today)).toEqual({ recent: 57, baseline: 51, delta: 6 });
  });

  it('has no delta without a baseline', () => {
    expect(baselineDelta([day(today, { restingHr: 50 })], (d) => d.restingHr, today)).toEqual({ recent: 50, baseline: null, delta: null });
  });
});

describe('recoveryStatus', () => {
  it('is null without a day in the last 61 days, even with older days', () => {
    expect(recoveryStatus([day(addDays(today, -61), { restingHr: 50 })], today)).toBeNull();
    expect(recoveryStatus([day(addDays(today, -60))], today)).not.toBeNull();
  });

  it.each([
    [5, ['Resting heart rate is 5 bpm above your usual: often a sign of fatigue, illness or stress (rule of thumb).']],
    [4.9, []],
  ])('adds the resting heart rate note at a rise of %s bpm only from 5', (rise, notes) => {
    const days = series({ restingHr: 48.1 }, { restingHr: 48.1 + rise });
    expect(recoveryStatus(days, today)?.notes).toEqual(notes);
  });

  it.each([
    ['UNBALANCED', 50, ['Garmin rates your HRV as unbalanced: recovery may be lagging.']],
    ['LOW', null, ['Garmin rates your HRV as low: recovery may be lagging.']],
    ['BALANCED', 50, []],
    [null, 50, []],
  ])('reads the latest HRV status %s', (status, night, notes) => {
    const days = [day(addDays(today, -3), { hrvStatus: 'POOR', hrvNight: 40 }), day(addDays(today, -1), { hrvStatus: status, hrvNight: night, hrvLow: 45, hrvHigh: 60 })];
    const result = recoveryStatus(days, today);
    expect(result?.notes).toEqual(notes);
    expect(result?.hrv).toMatchObject({ status, lastNight: night, low: 45, high: 60 });
  });

  it.each([
    [0, false],
    [-1, false],
    [-2, true],
    [-59, true],
  ])('takes an HRV night %s days back as stale: %s, and notes no status of a stale night', (back, stale) => {
    const days = [day(addDays(today, back), { hrvStatus: 'LOW', hrvNight: 40 })];
    const result = recoveryStatus(days, today);
    expect(result?.hrv).toMatchObject({ lastNight: 40, lastDate: addDays(today, back), stale });
    expect(result?.notes).toEqual(stale ? [] : ['Garmin rates your HRV as low: recovery may be lagging.']);
  });

  it('notes short sleep from the recent hours, and none without sleep data this week', () => {
    const short = recoveryStatus(series({ sleepS: 8 * 3600 }, { sleepS: 6.25 * 3600 }), today);
    expect(short?.sleepH).toMatchObject({ recent: 6.25, baseline: 8, delta: -1.75 });
    expect(short?.notes).toEqual(['You averaged 6.3 h of sleep this week; most athletes need 7–9 h.']);
    expect(recoveryStatus(series({ sleepS: 5 * 3600 }, {}), today)?.notes).toEqual([]);
  });

  it('keeps the notes in order and reads body battery from the daily maximum', () => {
    const days = series(
      { restingHr: 45, sleepS: 7 * 3600, bodyBatteryMax: 80, sleepScore: 80 },
      { restingHr: 52, sleepS: 6 * 3600, bodyBatteryMax: 60, sleepScore: 70, hrvStatus: 'LOW' },
    );
    const result = recoveryStatus(days, today);
    expect(result?.notes.map((note) => note.split(' ')[0])).toEqual(['Resting', 'Garmin', 'You']);
    expect(result?.bodyBattery.delta).toBe(-20);
    expect(result?.sleepScore.delta).toBe(-10);
  });
});
