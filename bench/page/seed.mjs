// Ten years of a runner who commutes by bike, seeded as the page benchmark needs it: activities through a
// snapshot import (with heart rates and training loads written afterwards, as a Garmin sync leaves them),
// daily health through the sqlite3 tool before the program starts, and a five-year plan through the plan
// commands. Everything is derived from the day count, so every run seeds the same data.
import { callFromPage } from '../../tests/e2e/bridge.mjs';
import { databasePath, importActivities, runSql, seedHealthDays, startOn } from '../../tests/e2e/data.mjs';

const dayMs = 86_400_000;

export function isoDay(date) {
  return date.toISOString().slice(0, 10);
}

function daysBack(today, count) {
  const end = Date.parse(`${today}T00:00:00Z`);
  return Array.from({ length: count }, (_, index) => new Date(end - (count - index) * dayMs));
}

/** The Monday of the week of `day` (a UTC date). */
function mondayOf(day) {
  return new Date(day.getTime() - ((day.getUTCDay() + 6) % 7) * dayMs);
}

// About 5.5 a day: a run on six days, two commutes on weekdays, two walks, strength, a weekend ride.
function activitiesOfDay(day, index) {
  const date = isoDay(day);
  const weekday = (day.getUTCDay() + 6) % 7;
  const at = (time, fields) => ({
    id: `bench-${date}-${time.replace(':', '')}`,
    start_local: `${date}T${time}:00`,
    tags: null,
    ...fields,
  });
  const rows = [];
  if (weekday !== 0) {
    const long = weekday === 6;
    const km = long ? 22 + (index % 7) : 8 + (index % 6);
    const pace = long ? 330 : 300 + (index % 40);
    rows.push(at('07:00', run(km, pace, long ? 'Long run' : 'Morning run', index)));
  }
  if (weekday < 5) {
    rows.push(at('08:10', ride(9, 'Commute', true, index)), at('17:40', ride(9, 'Commute home', true, index)));
  } else {
    rows.push(at('10:00', ride(50 + (index % 30), 'Weekend ride', false, index)));
  }
  rows.push(at('12:30', walk(index)), at('20:00', walk(index + 1)));
  rows.push(at('19:00', { sport_type: 'WeightTraining', name: 'Strength', moving_time_s: 2400, elapsed_time_s: 2700 }));
  return rows;
}

function run(km, paceSPerKm, name, index) {
  const seconds = Math.round(km * paceSPerKm);
  return {
    sport_type: 'Run',
    name,
    distance_m: km * 1000,
    moving_time_s: seconds,
    elapsed_time_s: seconds + 60,
    elevation_gain_m: 40 + (index % 90),
    avg_speed_mps: 1000 / paceSPerKm,
    max_speed_mps: 1000 / (paceSPerKm - 40),
    avg_cadence: 84 + (index % 6),
    relative_effort: 30 + (index % 70),
    calories: km * 70,
    is_commute: false,
    is_trainer: false,
  };
}

function ride(km, name, commute, index) {
  const seconds = Math.round((km / 25) * 3600);
  return {
    sport_type: 'Ride',
    name,
    distance_m: km * 1000,
    moving_time_s: seconds,
    elapsed_time_s: seconds + 120,
    elevation_gain_m: 10 + (index % 300),
    avg_speed_mps: 25 / 3.6,
    max_speed_mps: 45 / 3.6,
    avg_cadence: 80,
    relative_effort: 10 + (index % 40),
    calories: km * 25,
    is_commute: commute,
    is_trainer: false,
  };
}

function walk(index) {
  const km = 2 + (index % 3);
  return { sport_type: 'Walk', name: 'Walk', distance_m: km * 1000, moving_time_s: km * 720, elapsed_time_s: km * 760 };
}

export function activityRows(today, days) {
  return daysBack(today, days).flatMap(activitiesOfDay);
}

export function healthDays(today, days) {
  return daysBack(today, days).map((day, index) => ({
    date: isoDay(day),
    resting_hr: 46 + (index % 9),
    hrv_night: 55 + (index % 20),
    hrv_weekly: 60 + (index % 8),
    hrv_status: 'BALANCED',
    hrv_low: 52,
    hrv_high: 74,
    sleep_s: 25_200 + (index % 60) * 60,
    sleep_score: 60 + (index % 35),
    body_battery_max: 70 + (index % 30),
    body_battery_min: 10 + (index % 25),
    stress_avg: 20 + (index % 30),
  }));
}

/**
 * Five years of run blocks around today (two and a half each way), a commute, two races a year with a
 * goal each, and a ride block every spring.
 */
export function fiveYearPlan(today) {
  const start = mondayOf(new Date(Date.parse(`${today}T00:00:00Z`) - 130 * 7 * dayMs));
  const kinds = ['base', 'build', 'speed', 'taper'];
  const blocks = [];
  const races = [];
  const goals = [];
  let week = start;
  for (let index = 0; index < 20; index++) {
    const weeks = 13;
    blocks.push({
      id: `bench-block-${index}`,
      lane: 'run',
      kind: kinds[index % kinds.length],
      name: `Block ${index + 1}`,
      startWeek: isoDay(week),
      weeks,
      startKm: 40 + (index % 3) * 5,
      peakKm: 70 + (index % 4) * 5,
      cutbackEvery: 4,
      cutbackFactor: 0.8,
      overrides: {},
    });
    week = new Date(week.getTime() + weeks * 7 * dayMs);
    if (index % 2 === 1) {
      const raceDay = isoDay(new Date(week.getTime() - dayMs));
      races.push({ id: `bench-race-${index}`, name: `Marathon ${index}`, date: raceDay, lane: 'run', distanceM: 42195, priority: 'A' });
      goals.push({ kind: 'race', id: `bench-goal-${index}`, label: `Sub 3:15 in race ${index}`, raceId: `bench-race-${index}`, targetTimeS: 11_700 });
    }
  }
  for (let year = 0; year < 5; year++) {
    blocks.push({
      id: `bench-ride-${year}`,
      lane: 'ride',
      kind: 'base',
      name: `Spring rides ${year + 1}`,
      startWeek: isoDay(new Date(start.getTime() + year * 52 * 7 * dayMs)),
      weeks: 10,
      startKm: 80,
      peakKm: 150,
      cutbackEvery: null,
      cutbackFactor: 0.8,
      overrides: {},
    });
  }
  return { blocks, races, goals, commuteKm: 90 };
}

async function command(session, name, args) {
  const answer = await callFromPage(session, name, args);
  if (answer.status !== 200) throw new Error(`${name} failed: ${answer.body}`);
  return JSON.parse(answer.body);
}

const activityDays = 3652;
const healthDayCount = 3650;

/** What seedTenYears stores. */
export function tenYearsCounts(today) {
  const plan = fiveYearPlan(today);
  return {
    activities: activityRows(today, activityDays).length,
    healthDays: healthDayCount,
    blocks: plan.blocks.length,
    races: plan.races.length,
  };
}

/** Seeds `dataHome` (a fresh one from createDataHome) with ten years of data; answers what it seeded. */
export async function seedTenYears(dataHome, today) {
  await seedHealthDays(dataHome, healthDays(today, healthDayCount));
  const rows = activityRows(today, activityDays);
  const plan = fiveYearPlan(today);
  const session = await startOn(dataHome);
  try {
    const summary = await importActivities(session, rows);
    if (summary.inserted !== rows.length) throw new Error(`the import stored ${summary.inserted} of ${rows.length} rows`);
    for (const race of plan.races) await command(session, 'upsert_race', { race });
    for (const goal of plan.goals) await command(session, 'upsert_goal', { goal });
    for (const block of plan.blocks) await command(session, 'upsert_block', { block });
    await command(session, 'set_commute_km', { km: plan.commuteKm });
    for (const key of ['onboarded', 'plan_seeded']) await command(session, 'set_setting', { key, value: '1' });
  } finally {
    await session.quit();
  }
  // Heart rates and loads arrive with a Garmin sync; the snapshot import leaves them empty.
  await runSql(
    databasePath(dataHome),
    `UPDATE activity SET avg_hr = 135 + rowid % 25, max_hr = 160 + rowid % 25, training_load = 40 + rowid % 80
       WHERE sport_type IN ('Run', 'Ride');`,
  );
  return tenYearsCounts(today);
}
