import { describe, expect, it } from 'vitest';
import { addDays } from '../dates/dates';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import type { WeekActuals } from '../model/load';
import type { Block, Plan } from '../types';
import { makeContext } from '../week/weekFixtures';
import { seasonWeeks, weekAcwr } from './seasonWeeks';

const ctx = makeContext({ testWeeks: new Set(['2026-03-09']) });

/** Three weeks of `before` km, then one week of `after` km in a block of the given kind. */
function rampPlan(before: number, after: number, kind: Block['kind'] = 'build'): Plan {
  return makePlan({
    blocks: [
      makeBlock({ id: 'a', kind: 'base', name: 'Base', startWeek: '2026-03-02', weeks: 3, startKm: before, peakKm: before }),
      makeBlock({ id: 'b', kind, name: 'Next', startWeek: '2026-03-23', weeks: 1, startKm: after, peakKm: after }),
    ],
  });
}

function ramps(plan: Plan, today = '2026-03-02', actualWeeks = new Map<string, WeekActuals>()) {
  return seasonWeeks(plan, '2026-03-02', '2026-03-23', today, makeContext({ testWeeks: new Set() }), new Map(), actualWeeks, new Map()).map((w) => [w.trainingRunKm, w.rampPct]);
}

describe('seasonWeeks ramp flags', () => {
  // The generated weeks of a 40 km block add up to 41 km of running.
  it.each([
    ['17 % and 7 km more is flagged', 40, 48, 'build', [[41, null], [41, null], [41, null], [48, 17]]],
    ['20 % but only 4 km more is not', 20, 25, 'build', [[20, null], [20, null], [20, null], [24, null]]],
    ['13 % is not', 24, 28, 'build', [[24, null], [24, null], [24, null], [27, null]]],
    ['a recovery block is never flagged', 40, 48, 'recovery', [[41, null], [41, null], [41, null], [48, null]]],
  ] as const)('%s', (_, before, after, kind, expected) => {
    expect(ramps(rampPlan(before, after, kind))).toEqual(expected);
  });

  it('never flags a past week and counts past weeks by what was run', () => {
    const plan = rampPlan(40, 48);
    expect(ramps(plan, '2026-03-30').map(([, pct]) => pct)).toEqual([null, null, null, null]);
    const actuals = new Map(['2026-03-02', '2026-03-09', '2026-03-16'].map((weekStart) => [weekStart, { weekStart, runKm: 30, rideKm: 0, hours: 3, load: 200 }]));
    expect(ramps(plan, '2026-03-23', actuals)[3]).toEqual([48, 60]);
  });
});

describe('seasonWeeks rows', () => {
  const plan = makePlan({
    blocks: [makeBlock({ id: 'a', name: 'Base', startWeek: '2026-03-02', weeks: 2, startKm: 40, peakKm: 40 })],
    races: [makeRace({ id: 'ride', lane: 'ride', name: 'Gran Fondo', date: '2026-03-15', distanceM: 120_000 })],
    commute: { kmPerWeek: 30, exceptions: {} },
  });
  const daily = new Map(Array.from({ length: 7 }, (_, i) => [addDays('2026-03-02', i), 10]));
  const actuals = new Map([['2026-03-02', { weekStart: '2026-03-02', runKm: 38.6, rideKm: 29.5, hours: 6, load: 70 }]]);
  const rows = seasonWeeks(plan, '2026-03-04', '2026-03-09', '2026-03-11', ctx, new Map(), actuals, daily);

  it('covers the weeks from the start week to the end, with actuals only for past weeks', () => {
    expect(rows.map((w) => [w.weekStart, w.past, w.actual])).toEqual([
      ['2026-03-02', true, { runKm: 39, rideKm: 30, load: 70 }],
      ['2026-03-09', false, null],
    ]);
  });

  it('names the block, the test week and a race of any lane', () => {
    expect(rows.map((w) => [w.blockName, w.isTest, w.raceName])).toEqual([
      ['Base', false, null],
      ['Base', true, 'Gran Fondo'],
    ]);
    expect(rows[1].planned.rideKm).toBe(30);
  });
});

describe('weekAcwr', () => {
  const monday = '2026-03-09';
  // 10 a day from the week before on, `earlier` a day in the three weeks before that.
  function loads(earlier: number): Map<string, number> {
    return new Map(Array.from({ length: 34 }, (_, i) => [addDays(monday, i - 27), i < 21 ? earlier : 10]));
  }

  it.each([
    ['a high ratio over a small chronic load is no spike', 3, [], { acwrPeak: 2.11, loadSpike: false }],
    ['a ratio above 1.5 over a chronic load of 5 or more is', 4, [], { acwrPeak: 1.82, loadSpike: true }],
    ['a race day and the six days after it are left out', 4, ['2026-03-09'], { acwrPeak: 0, loadSpike: false }],
  ])('%s', (_, earlier, raceDates, expected) => {
    expect(weekAcwr(loads(earlier as number), monday, raceDates as string[])).toEqual(expected);
  });
});
