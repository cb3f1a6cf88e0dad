import { describe, expect, it } from 'vitest';
import type { Session } from '../types';
import { blockEffect, emptyWeekDose, volumeHeld, type WeekDose, weekDose } from './weekDose';

const session = (fields: Partial<Session>) => ({ sport: 'run', type: 'easy', km: 10, durationS: 3600, ...fields }) as Session;

describe('weekDose', () => {
  it('adds minutes by zone, km by sport and the longest run that is not a race', () => {
    const sessions = [
      session({ sport: 'gym', type: 'gym', km: 0, durationS: 2700 }),
      session({ sport: 'ride', type: 'commute', km: 20, durationS: 2400 }),
      session({ type: 'race', km: 21.1, durationS: 6000 }),
      session({
        type: 'intervals',
        km: 12,
        durationS: 4200,
        workout: {
          steps: [
            { kind: 'warmup', zone: 'E', durationS: 900 },
            { kind: 'repeat', times: 5, steps: [{ kind: 'work', zone: 'I', durationS: 180 }, { kind: 'recovery', zone: 'jog', durationS: 120 }] },
            { kind: 'work', zone: 'hill', durationS: 60 },
            { kind: 'work', zone: 'R', durationS: 120 },
            { kind: 'work', zone: 'T', durationS: 600 },
            { kind: 'work', zone: 'H', durationS: 300 },
            { kind: 'work', zone: 'M', durationS: 1200 },
          ],
        },
      }),
    ];
    expect(weekDose('2026-03-02', sessions, 50)).toEqual({
      weekStart: '2026-03-02',
      vo2Min: 16,
      repMin: 2,
      gymMin: 45,
      thresholdMin: 15,
      mpMin: 20,
      longestMin: 70,
      runKm: 33.1,
      rideKm: 20,
    });
  });
});

describe('blockEffect', () => {
  const dose = (fields: Partial<WeekDose>) => ({ ...emptyWeekDose('2026-03-02'), ...fields });

  it.each([
    ['24 T and 12 I develop threshold', { thresholdMin: 24, vo2Min: 12 }, 'develop'],
    ['8 T and 30 I only maintain it', { thresholdMin: 8, vo2Min: 30 }, 'maintain'],
    ['25 T alone develops it', { thresholdMin: 25 }, 'develop'],
    ['5 T and 4 I let it fade', { thresholdMin: 5, vo2Min: 4 }, 'fade'],
    ['30 minutes at marathon pace keep it', { mpMin: 30 }, 'maintain'],
  ])('%s', (_, fields, effect) => {
    expect(blockEffect(dose(fields), null).threshold).toBe(effect);
  });

  it.each([
    [{ vo2Min: 15 }, 'vo2max', 'develop'],
    [{ vo2Min: 14.9 }, 'vo2max', 'maintain'],
    [{ vo2Min: 4.9 }, 'vo2max', 'fade'],
    [{ repMin: 2, gymMin: 90 }, 'speed', 'develop'],
    [{ repMin: 6, gymMin: 0 }, 'speed', 'develop'],
    [{ repMin: 0, gymMin: 45 }, 'speed', 'maintain'],
    [{ longestMin: 110 }, 'durability', 'develop'],
    [{ longestMin: 79 }, 'durability', 'fade'],
  ] as const)('%o gives %s %s', (fields, quality, effect) => {
    expect(blockEffect(dose(fields), null)[quality]).toBe(effect);
  });

  it.each([
    [null, 50, 'maintain'],
    [0, 50, 'maintain'],
    [40, 42, 'develop'],
    [40, 34, 'maintain'],
    [40, 33.9, 'fade'],
  ])('endurance after a block of %s km at %s km: %s', (previous, runKm, effect) => {
    expect(blockEffect(dose({ runKm }), previous).endurance).toBe(effect);
  });

  it('reads durability against the goal distance dose', () => {
    expect(blockEffect(dose({ longestMin: 60 }), null, { develop: 55, maintain: 40 }).durability).toBe('develop');
  });
});

describe('volumeHeld', () => {
  it.each([
    ['recovery', 50, 40, false],
    ['offSeason', 50, null, false],
    ['build', 10, null, true],
    ['build', 10, 0, true],
    ['build', 34, 40, true],
    ['build', 33.9, 40, false],
  ] as const)('a %s block at %s km after %s km: %s', (kind, runKm, previous, held) => {
    expect(volumeHeld(kind, runKm, previous)).toBe(held);
  });
});
