import { describe, expect, it } from 'vitest';
import { addDays } from '../dates/dates';
import type { Activity } from '../activities/activity';
import { makeActivity } from '../activities/activityFixtures';
import { makeBlock } from '../plan/fixtures';
import { cyclingCreditKm, marathonShape, requiredLongRunKm, requiredWeeklyKm, shapeWindow } from './marathonShape';

const date = '2026-03-10';

function ride(km: number, hours: number, fields: Partial<Activity> = {}): Activity {
  return makeActivity({
    id: `ride-${km}`,
    sport: 'ride',
    sourceSportType: 'Ride',
    distanceM: km * 1000,
    movingTimeS: hours * 3600,
    avgSpeedMps: (km * 1000) / (hours * 3600),
    startLocal: '2026-03-08T09:00:00',
    ...fields,
  });
}

function run(day: string, km: number): Activity {
  return makeActivity({ id: `run-${day}`, startLocal: `${day}T07:00:00`, distanceM: km * 1000, movingTimeS: km * 330 });
}

describe('cyclingCreditKm', () => {
  it.each([
    ['a run', makeActivity(), 0],
    ['a commute', ride(12, 0.6, { isCommute: true }), 2],
    ['30 km/h', ride(60, 2), 30],
    ['25 km/h', ride(50, 2), 50 / 3],
    ['27.5 km/h', ride(55, 2), 22],
    ['an implausible ride', ride(60, 2, { avgSpeedMps: 25 }), 0],
    ['no moving time', ride(60, 2, { movingTimeS: 0 }), 0],
  ])('credits %s with %s km', (_, activity, km) => {
    expect(cyclingCreditKm(activity)).toBeCloseTo(km, 9);
  });
});

describe('marathonShape', () => {
  // VDOT 50 needs 84.8 km a week and long runs of 30.3 km.
  const activities = [
    run('2026-03-10', 10),
    run('2026-03-03', 30.3),
    run('2026-01-01', 20), // 68 days old: in the volume, a long run at almost no weight
    run('2025-12-30', 50), // 70 days old: outside a 70-day window
    run('2026-03-11', 40), // after the date
    ride(60, 2, { startLocal: '2026-03-05T09:00:00' }),
  ];

  it('weighs volume and long runs against what the VDOT needs', () => {
    const shape = marathonShape(activities, date, 50, null, { windowDays: 70 });
    const weekly = ((60.3 * 7) / 70 / requiredWeeklyKm(50)) * 100;
    const longScore = ((2 - (2 / 70) * 7) * 17.3 ** 2) / (requiredLongRunKm(50) - 13) ** 2 + ((2 - (2 / 70) * 68) * 7 ** 2) / (requiredLongRunKm(50) - 13) ** 2;
    expect(shape.weeklyPct).toBeCloseTo(weekly, 9);
    expect(shape.longRunPct).toBeCloseTo(longScore * 10, 9);
    expect(shape.shape).toBeCloseTo(0.67 * weekly + 0.33 * longScore * 10, 9);
    expect(shape.longRuns).toEqual([
      { date: '2026-01-01', km: 20 },
      { date: '2026-03-03', km: 30.3 },
    ]);
    expect(shape.avgWeeklyRunKm).toBeCloseTo(6.03, 9);
    expect(shape).toMatchObject({ avgWeeklyCrossKm: 0, weeksUsed: 10 });
  });

  // In start order, as the store answers them, the list is cut at the window: the readings stay the same.
  it.each([56, 70, 182])('reads a list in start order as any other, with a %s-day window', (windowDays) => {
    const inOrder = [...activities].sort((a, b) => (a.startLocal < b.startLocal ? -1 : 1));
    for (const crossTraining of [false, true]) {
      expect(marathonShape(inOrder, date, 50, null, { windowDays, crossTraining })).toEqual(marathonShape(activities, date, 50, null, { windowDays, crossTraining }));
    }
  });

  it('counts the long runs of the last 70 days when the volume window is shorter', () => {
    const inOrder = [...activities].sort((a, b) => (a.startLocal < b.startLocal ? -1 : 1));
    for (const list of [activities, inOrder]) {
      expect(marathonShape(list, date, 50, null, { windowDays: 56 }).longRuns.map((run) => run.date)).toEqual(['2026-01-01', '2026-03-03']);
    }
  });

  it('leaves out a run stored before the bounds, as no runner has done it', () => {
    const glitch = makeActivity({ id: 'glitch', startLocal: '2026-03-09T07:00:00', distanceM: 11_231_100, movingTimeS: 3600, avgSpeedMps: 3119.75 });
    for (const crossTraining of [false, true]) {
      expect(marathonShape([...activities, glitch], date, 50, null, { crossTraining })).toEqual(marathonShape(activities, date, 50, null, { crossTraining }));
    }
  });

  it('credits rides only when asked', () => {
    const shape = marathonShape(activities, date, 50, null, { windowDays: 70, crossTraining: true });
    expect(shape.avgWeeklyCrossKm).toBeCloseTo(3, 9);
    expect(shape.avgWeeklyKm).toBeCloseTo(9.03, 9);
  });

  it.each([
    [null, 26],
    ['2026-02-10', 10],
    ['2025-11-10', 17],
    ['2024-01-01', 26],
  ])('with history from %s reads %s weeks', (start, weeks) => {
    expect(marathonShape([], date, 50, start).weeksUsed).toBe(weeks);
  });

  it.each([
    [182, 181],
    [56, 55],
  ])('a window of %s days starts %s days before the date', (windowDays, back) => {
    expect(marathonShape([], date, 50, null, { windowDays }).firstDay).toBe(addDays(date, -back));
  });
});

describe('shapeWindow', () => {
  const base = makeBlock({ id: 'base', kind: 'base', startWeek: '2026-01-05', weeks: 4 });
  const build = makeBlock({ id: 'build', kind: 'build', startWeek: '2026-02-02', weeks: 6 });
  const taper = makeBlock({ id: 'taper', kind: 'taper', startWeek: '2026-03-16', weeks: 2 });

  it.each([
    ['a taper right after a build reaches back to the start of the chain', [taper, build, base], '2026-03-20', { days: 75, from: '2026-01-05' }],
    ['a taper on its own', [taper], '2026-03-20', { days: 84, from: null }],
    ['a recovery block', [makeBlock({ kind: 'recovery', startWeek: '2026-03-02', weeks: 2 })], '2026-03-10', { days: 84, from: null }],
    ['no block', [base], '2026-06-01', { days: 84, from: null }],
    ['a ride block', [{ ...build, lane: 'ride' as const }], '2026-02-10', { days: 84, from: null }],
    ['a young build takes the minimum', [build], '2026-02-10', { days: 56, from: '2026-02-02' }],
    ['a gap stops the walk', [build, makeBlock({ startWeek: '2025-12-01', weeks: 4 })], '2026-03-10', { days: 56, from: '2026-02-02' }],
    ['a rest block stops the walk', [build, makeBlock({ kind: 'recovery', startWeek: '2026-01-19', weeks: 2 })], '2026-03-14', { days: 56, from: '2026-02-02' }],
    ['at most 182 days', [makeBlock({ startWeek: '2025-01-06', weeks: 104 })], '2026-10-01', { days: 182, from: '2025-01-06' }],
  ])('%s', (_, blocks, on, expected) => {
    expect(shapeWindow(blocks, on)).toEqual(expected);
  });
});
