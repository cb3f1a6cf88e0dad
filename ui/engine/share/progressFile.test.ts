import { describe, expect, it } from 'vitest';
import type { Activity } from '../activities/activity';
import { makeActivity } from '../activities/activityFixtures';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import { hrIntensitySplit } from '../hr/hrZones';
import type { ActivityMetrics } from '../metrics/activityMetrics';
import { raceTimeForVdot, vdotFromPerformance } from '../paces/paces';
import { buildProgressFile, type ProgressInput } from './progressFile';
import { parseProgressFile, progressFileMessages as m, progressTotals, shownWeeks } from './readProgressFile';
import { shareFileText } from './planFile';

const run = (id: string, start: string, km: number, fields: Partial<Activity> = {}) =>
  makeActivity({ id, startLocal: start, distanceM: km * 1000, movingTimeS: km * 300, avgSpeedMps: 1000 / 300, ...fields });

const plan = makePlan({
  blocks: [
    makeBlock({ id: 'past', name: 'Base', startWeek: '2026-01-05', weeks: 6, startKm: 40, peakKm: 50 }),
    makeBlock({ id: 'now', name: 'Build', startWeek: '2026-02-16', weeks: 6, startKm: 50, peakKm: 60 }),
    makeBlock({ id: 'bike', lane: 'ride', kind: 'cycling', name: 'Bike', startWeek: '2026-02-16', weeks: 6 }),
  ],
  races: [
    makeRace({ id: 'old', name: 'Winter 10K', date: '2025-12-14', distanceM: 10_000 }),
    makeRace({ id: 'past', name: 'February 5K', date: '2026-02-01', distanceM: 5000, resultTimeS: 1200 }),
    makeRace({ id: 'spring', name: 'Spring Marathon', date: '2026-04-26' }),
    makeRace({ id: 'fondo', lane: 'ride', name: 'Gran Fondo', date: '2026-04-12', distanceM: 120_000 }),
  ],
  goals: [
    { kind: 'race', id: 'g-old', label: 'Sub 40', raceId: 'old', targetTimeS: 2400 },
    { kind: 'race', id: 'g-spring', label: 'Sub 3', raceId: 'spring', targetTimeS: 10_800 },
    { kind: 'consistency', id: 'g-c', label: '40 a week', lane: 'run', minWeeklyKm: 40 },
  ],
});

// The histogram of the tempo run: 20 min easy and 20 min moderate at LTHR 160.
const metrics = new Map<string, ActivityMetrics>([
  ['tempo', { hrHist: { from: 140, s: [1200, 0, 0, 0, 0, 1200] } } as ActivityMetrics],
]);

const input: ProgressInput = {
  today: '2026-03-04', // a Wednesday
  weeks: 8,
  plan,
  activities: [
    run('tempo', '2026-02-24T18:00:00', 8),
    run('long', '2026-02-28T08:00:00', 21.05),
    run('glitch', '2026-02-27T08:00:00', 10, { avgSpeedMps: 9 }),
    run('thisweek', '2026-03-02T07:00:00', 10),
    run('before', '2026-01-04T07:00:00', 10),
    makeActivity({ id: 'ride', sport: 'ride', sourceSportType: 'Ride', startLocal: '2026-02-25T17:00:00', distanceM: 30_600, movingTimeS: 3600, avgSpeedMps: 8.5 }),
  ],
  hr: { metrics, lthrOn: () => 160, bands: hrIntensitySplit },
  tests: [
    { id: 't1', date: '2026-01-20', distanceM: 6800, durationS: 1800, avgHrLast20: 168 },
    { id: 't0', date: '2025-12-01', distanceM: 6600, durationS: 1800 },
  ],
  lthrTests: [
    { date: '2026-01-20', activityId: 'a', name: 'Test', lthr: 167, distanceM: 6790 },
    { date: '2026-02-10', activityId: 'b', name: '30′ test', lthr: 166.6, distanceM: 6900.4 },
  ],
  athlete: 'Ben',
  fitness: { vdot: 48.26, label: '30′ test: 6.80 km' },
};

describe('buildProgressFile', () => {
  const file = buildProgressFile(input);

  it('covers the 8 finished weeks before the export week', () => {
    expect([file.from, file.to, file.exportedAt]).toEqual(['2026-01-05', '2026-02-23', '2026-03-04']);
    expect(file.weeks.map((w) => w.weekStart)).toEqual(['2026-01-05', '2026-01-12', '2026-01-19', '2026-01-26', '2026-02-02', '2026-02-09', '2026-02-16', '2026-02-23']);
    expect(Object.keys(file)).toEqual(['kind', 'version', 'exportedAt', 'athlete', 'from', 'to', 'weeks', 'tests', 'races', 'goals', 'fitness', 'ahead']);
  });

  it('sums each week: planned and done km, runs, longest run, intensity minutes, rides', () => {
    expect(file.weeks[0]).toEqual({ weekStart: '2026-01-05', block: 'Base', plannedKm: 40, doneKm: 0, runs: 0, longestRunKm: 0, mix: { easy: 0, moderate: 0, hard: 0, unknown: 0 }, rideKm: 0 });
    expect(file.weeks[7]).toEqual({
      weekStart: '2026-02-23',
      block: 'Build',
      plannedKm: 52,
      doneKm: 29.1,
      runs: 2,
      longestRunKm: 21.1,
      mix: { easy: 20, moderate: 20, hard: 0, unknown: 105 },
      rideKm: 31,
    });
  });

  it('keeps a block without a name as an empty name, not as no block', () => {
    const unnamed = { ...plan, blocks: plan.blocks.map((block) => ({ ...block, name: '' })) };
    expect(buildProgressFile({ ...input, plan: unnamed }).weeks[0].block).toBe('');
  });

  it('lists the tests of the span, threshold-heart-rate tests only on days without a fitness test', () => {
    expect(file.tests).toEqual([
      { date: '2026-01-20', distanceM: 6800, durationS: 1800, lthr: 168, vdot: Math.round(vdotFromPerformance(6800, 1800) * 10) / 10 },
      { date: '2026-02-10', distanceM: 6900, durationS: 1800, lthr: 167, vdot: Math.round(vdotFromPerformance(6900.4, 1800) * 10) / 10 },
    ]);
  });

  it('sends the run races from the start on, the goals that go with them, fitness and the blocks ahead', () => {
    expect(file.races.map((r) => r.id)).toEqual(['past', 'spring']);
    expect(file.goals.map((g) => g.id)).toEqual(['g-spring', 'g-c']);
    expect(file.fitness).toEqual({ vdot: 48.3, basis: '30′ test: 6.80 km', fiveKS: Math.round(raceTimeForVdot(48.26, 5000)), marathonS: Math.round(raceTimeForVdot(48.26, 42_195)) });
    expect(file.ahead.map((b) => b.id)).toEqual(['now']);
  });

  it('round-trips through its text', () => {
    expect(parseProgressFile(JSON.parse(shareFileText(file)))).toEqual(file);
  });
});

describe('parseProgressFile', () => {
  const file = buildProgressFile(input);

  it('fills missing goals and blocks ahead with empty lists', () => {
    const { goals: _goals, ahead: _ahead, ...rest } = file;
    expect(parseProgressFile(rest)).toMatchObject({ goals: [], ahead: [] });
  });

  it.each([
    ['null', null, m.notProgress],
    ['a list', [], m.notProgress],
    ['a plan file', { ...file, kind: 'paceloom-plan' }, m.notProgress],
    ['version "1"', { ...file, version: '1' }, m.newer],
    ['version 2', { ...file, version: 2 }, m.newer],
    ['no start', { ...file, from: undefined }, m.incomplete],
    ['no fitness', { ...file, fitness: null }, m.incomplete],
    ['weeks that are not a list', { ...file, weeks: {} }, m.incomplete],
    ['no races', { ...file, races: undefined }, m.incomplete],
    ['an end in 2150', { ...file, to: '2150-01-06' }, m.incomplete],
    ['an end before its start', { ...file, from: file.to, to: file.from }, m.incomplete],
    ['a fitness without figures', { ...file, fitness: { basis: 'x' } }, m.incomplete],
    ['a VDOT of 500', { ...file, fitness: { ...file.fitness, vdot: 500 } }, m.incomplete],
    ['a marathon of −65 s', { ...file, fitness: { ...file.fitness, marathonS: -65 } }, m.incomplete],
  ])('refuses %s', (_, value, message) => {
    expect(() => parseProgressFile(value)).toThrow(new Error(message));
  });

  it('leaves out the tests, races, goals and blocks ahead it could not show truthfully', () => {
    const parsed = parseProgressFile({
      ...file,
      tests: [...file.tests, null, { date: '2150-01-06', distanceM: 7000, durationS: 1800, lthr: null, vdot: 50 }, { ...file.tests[0], vdot: Number.NaN }],
      races: [...file.races, { ...file.races[0], id: 'z', date: 'Z' }],
      goals: [...file.goals, { id: 'x', label: 'x', kind: 'race', raceId: 'past', targetTimeS: 'soon' }],
      ahead: [...file.ahead, { ...file.ahead[0], id: 'w', weeks: -3 }],
    });
    expect(parsed).toEqual(file);
  });
});

describe('shownWeeks', () => {
  it('keeps the weeks a table can show as they are, and leaves out the others', () => {
    const [good] = buildProgressFile(input).weeks;
    const bad = [
      null,
      { ...good, mix: undefined },
      { ...good, weekStart: '2150-01-06' },
      { ...good, plannedKm: -40 },
      { ...good, doneKm: 1e9 },
      { ...good, runs: 2.5 },
      { ...good, mix: { ...good.mix, easy: Number.POSITIVE_INFINITY } },
    ];
    expect(shownWeeks([good, ...bad])).toEqual([good]);
  });
});

describe('progressTotals', () => {
  const week = (plannedKm: number, doneKm: number) => ({ weekStart: '', block: null, plannedKm, doneKm, runs: 0, longestRunKm: 0, mix: { easy: 0, moderate: 0, hard: 0, unknown: 0 }, rideKm: 0 });

  it.each([
    ['nothing planned', [week(0, 12)], { plannedKm: 0, doneKm: 0, pct: null, weeksOnPlan: 0, weeksPlanned: 0 }],
    // 0.8 × 7 is 5.6000000000000005 in floating point; 5.6 km still counts as on plan.
    ['exactly 80 % counts as on plan', [week(7, 5.6)], { plannedKm: 7, doneKm: 6, pct: 86, weeksOnPlan: 1, weeksPlanned: 1 }],
    ['a 0 km week does not count', [week(40, 31.9), week(0, 8), week(50, 55.4)], { plannedKm: 90, doneKm: 87, pct: 97, weeksOnPlan: 1, weeksPlanned: 2 }],
  ])('%s', (_, weeks, totals) => {
    expect(progressTotals(weeks)).toEqual(totals);
  });

  it('counts only well-formed weeks of a received file instead of failing on the others', () => {
    const weeks = parseProgressFile({ ...buildProgressFile(input), weeks: [null, 7, { plannedKm: '40', doneKm: 30 }, { plannedKm: 20, doneKm: null }, week(10, 9)] }).weeks;
    expect(progressTotals(weeks)).toEqual({ plannedKm: 30, doneKm: 9, pct: 30, weeksOnPlan: 1, weeksPlanned: 2 });
  });
});
