/**
 * Whole stores for page tests that render every view: ten years of a runner who rides, one run, and an
 * empty store. Everything is derived from the day count and `today`, so a store is the same on every run;
 * the sizes are kept small enough for jsdom (a run every other day, a commute twice a week).
 *
 * @example
 *   installFakeCore(tenYearStore(todayIso()));
 */
import { addDays, addWeeks, mondayOf } from '../engine/dates/dates';
import type { ActivityRow, Block, DailyHealth, FitnessTest, Goal, Plan, Race, WeekEdits } from '../engine/types';
import type { FakeCoreState } from './fakeCore';

const settled = { onboarded: '1', last_seen_version: '0.10.6' };

function runRow(date: string, index: number): ActivityRow {
  const long = index % 7 === 3;
  const km = long ? 20 + (index % 9) : 7 + (index % 6);
  const pace = long ? 330 : 290 + (index % 45);
  const seconds = km * pace;
  return {
    id: `garmin:${100_000 + index}`,
    start_local: `${date}T07:00:00`,
    sport_type: 'Run',
    name: long ? 'Long run' : 'Morning run',
    distance_m: km * 1000,
    moving_time_s: seconds,
    elapsed_time_s: seconds + 45,
    elevation_gain_m: 20 + (index % 80),
    avg_speed_mps: 1000 / pace,
    max_speed_mps: 1000 / (pace - 40),
    avg_cadence: 84,
    relative_effort: null,
    calories: km * 70,
    is_commute: false,
    is_trainer: false,
    tags: null,
    training_load: 40 + (index % 90),
    avg_hr: 138 + (index % 25),
    max_hr: 165 + (index % 20),
    hr_zones_s: [seconds * 0.1, seconds * 0.5, seconds * 0.3, seconds * 0.1, 0],
    source: 'garmin',
  };
}

function commuteRow(date: string, index: number): ActivityRow {
  return {
    id: `strava:${500_000 + index}`,
    start_local: `${date}T17:30:00`,
    sport_type: 'Ride',
    name: 'Commute home',
    distance_m: 9000,
    moving_time_s: 1300,
    elapsed_time_s: 1400,
    elevation_gain_m: 15,
    avg_speed_mps: 9000 / 1300,
    max_speed_mps: 12,
    avg_cadence: null,
    relative_effort: 8 + (index % 10),
    calories: 200,
    is_commute: true,
    is_trainer: false,
    tags: null,
    source: 'strava-export',
  };
}

function activities(today: string, days: number): ActivityRow[] {
  return Array.from({ length: days }, (_, back) => addDays(today, back - days)).flatMap((date, index) => {
    const rows: ActivityRow[] = [];
    if (index % 2 === 0) rows.push(runRow(date, index));
    if (index % 7 === 1 || index % 7 === 4) rows.push(commuteRow(date, index));
    return rows;
  });
}

/** Health days up to `last`, with a gap at the end as when the watch stopped syncing. */
function health(last: string, count: number): DailyHealth[] {
  return Array.from({ length: count }, (_, i) => ({
    date: addDays(last, i - count + 1),
    restingHr: 46 + (i % 9),
    hrvNight: 55 + (i % 20),
    hrvWeekly: 60 + (i % 8),
    hrvStatus: 'BALANCED',
    hrvLow: 52,
    hrvHigh: 74,
    sleepS: 25_200 + (i % 60) * 60,
    sleepScore: 60 + (i % 35),
    bodyBatteryMax: 70 + (i % 30),
    bodyBatteryMin: 10 + (i % 25),
    stressAvg: 20 + (i % 30),
  }));
}

function block(index: number, startWeek: string, fields: Partial<Block>): Block {
  return {
    id: `block-${index}`,
    lane: 'run',
    kind: 'base',
    name: `Block ${index + 1}`,
    startWeek,
    weeks: 12,
    startKm: 40 + (index % 3) * 5,
    peakKm: 70 + (index % 4) * 5,
    cutbackEvery: 4,
    cutbackFactor: 0.8,
    overrides: {},
    ...fields,
  };
}

/**
 * Five years of marathon cycles around today (build, then a taper that ends on race day, then a recovery),
 * races with results in the past, goals on the coming ones, and a ride block every spring.
 */
function fiveYearPlan(today: string): Plan {
  const blocks: Block[] = [];
  const races: Race[] = [];
  const goals: Goal[] = [];
  let week = addWeeks(mondayOf(today), -130);
  for (let cycle = 0; cycle < 10; cycle++) {
    const focus = { distance: 'marathon' as const };
    blocks.push(block(cycle * 3, week, { kind: 'build', weeks: 12, focus }));
    // Every third taper keeps more than the peak: the checks must read that right.
    const taperKm = cycle % 3 === 0 ? 85 : 40;
    blocks.push(block(cycle * 3 + 1, addWeeks(week, 12), { kind: 'taper', weeks: 2, startKm: 60, peakKm: taperKm, cutbackEvery: null, focus }));
    const raceDay = addDays(addWeeks(week, 14), -1);
    const past = raceDay < today;
    races.push({
      id: `race-${cycle}`,
      name: `Marathon ${cycle + 1}`,
      date: raceDay,
      lane: cycle % 4 === 3 ? 'ride' : 'run',
      distanceM: 42_195,
      priority: 'A',
      ...(past ? { resultTimeS: 11_000 + cycle * 60 } : {}),
    });
    goals.push({ kind: 'race', id: `goal-${cycle}`, label: `Sub 3:15 in race ${cycle + 1}`, raceId: `race-${cycle}`, targetTimeS: 11_700 });
    blocks.push(block(cycle * 3 + 2, addWeeks(week, 14), { kind: 'recovery', weeks: 1, startKm: 30, peakKm: 30, cutbackEvery: null }));
    week = addWeeks(week, 16);
  }
  goals.push({ kind: 'race', id: 'goal-shared', label: 'Enjoy it', raceId: 'race-9', targetTimeS: 12_000 });
  goals.push({ kind: 'longTerm', id: 'goal-long', label: 'Sub 3', distanceM: 42_195, targetTimeS: 10_800, byDate: addWeeks(today, 200) });
  goals.push({ kind: 'consistency', id: 'goal-steady', label: 'Steady weeks', lane: 'run', minWeeklyKm: 50 });
  for (let year = 0; year < 5; year++) {
    blocks.push({ ...block(100 + year, addWeeks(mondayOf(today), -120 + year * 52), {}), lane: 'ride', kind: 'cycling', name: `Spring rides ${year + 1}`, cutbackEvery: null, startKm: 80, peakKm: 150, weeks: 10 });
  }
  return { races, goals, blocks, commute: { kmPerWeek: 40, exceptions: { [addWeeks(mondayOf(today), 1)]: 0 } } };
}

function tests(today: string): FitnessTest[] {
  return [0, 1, 2].map((i) => ({ id: `test-${i}`, date: addWeeks(today, -10 - i * 30), distanceM: 8000 - i * 150, durationS: 1800, avgHrLast20: 168 - i }));
}

function weekEdits(today: string): WeekEdits[] {
  const monday = mondayOf(today);
  return [{ weekStart: monday, sessions: { [`${monday}:run:1:easy`]: { date: addDays(monday, 2) } }, added: [] }];
}

export function tenYearStore(today: string): Partial<FakeCoreState> {
  return {
    settings: { ...settled, hr_max: '190', ref_distance: '10K', ref_time_s: '2460', ref_date: addDays(today, -400) },
    activities: activities(today, 3652),
    health: health(addDays(today, -59), 700),
    plan: fiveYearPlan(today),
    tests: tests(today),
    weekEdits: weekEdits(today),
  };
}

export function oneRunStore(today: string): Partial<FakeCoreState> {
  const run = { ...runRow(addDays(today, -1), 1), id: 'garmin:1' };
  return { settings: { ...settled }, activities: [run] };
}

export function emptyStore(): Partial<FakeCoreState> {
  return { settings: { ...settled } };
}
