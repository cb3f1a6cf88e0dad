// Realistic years for the real-window tests that walk every view: runs and rides day by day, a marathon
// build in three blocks around today with its race and goal, two fitness tests and the athlete's settings,
// written through the program's own commands.
import assert from 'node:assert/strict';
import { callFromPage } from './bridge.mjs';
import { activityRow } from './data.mjs';
import { addDays, thisMonday, today } from './dates.mjs';
import { click, settled } from './page.mjs';

const weekFrom = (n) => addDays(thisMonday, 7 * n);
export const yearBlocks = [
  { id: 'yr-base', kind: 'base', name: 'Marathon · Base', startWeek: weekFrom(-8), weeks: 10, startKm: 45, peakKm: 60, cutbackEvery: 4, focus: { distance: 'marathon', phase: 'base' } },
  { id: 'yr-build', kind: 'build', name: 'Marathon · Build', startWeek: weekFrom(2), weeks: 8, startKm: 60, peakKm: 80, cutbackEvery: 4, focus: { distance: 'marathon', stage: 'specific', phase: 'specific' } },
  { id: 'yr-taper', kind: 'taper', name: 'Marathon · Taper', startWeek: weekFrom(10), weeks: 2, startKm: 55, peakKm: 35, cutbackEvery: null, focus: { distance: 'marathon' } },
].map((block) => ({ lane: 'run', cutbackFactor: 0.8, overrides: {}, ...block }));
const race = { id: 'yr-race', name: 'Harbour Marathon', date: addDays(weekFrom(11), 6), lane: 'run', distanceM: 42195, priority: 'A' };
const goal = { kind: 'race', id: 'yr-goal', label: 'Sub 3:15', raceId: race.id, targetTimeS: 3 * 3600 + 15 * 60 };
const tests = [
  { id: 'yr-test-1', date: addDays(today, -120), distanceM: 7600, durationS: 1800, avgHrLast20: 171 },
  { id: 'yr-test-2', date: addDays(today, -30), distanceM: 7800, durationS: 1800, avgHrLast20: 170 },
];

function training(years) {
  const rows = [];
  for (let ago = years * 365; ago >= 1; ago -= 1) {
    const date = addDays(today, -ago);
    const weekday = new Date(`${date}T00:00:00Z`).getUTCDay();
    const wave = (ago % 28) / 28;
    const row = (id, fields) => rows.push(activityRow({ id: `${id}-${date}`, start_local: `${date}T07:00:00`, ...fields }));
    if (weekday === 0) {
      const km = 20 + 10 * wave;
      row('long', { name: 'Long run', distance_m: km * 1000, moving_time_s: Math.round(km * 325), elapsed_time_s: Math.round(km * 330), avg_hr: 147 });
    } else if (weekday === 3) {
      row('tempo', { name: 'Tempo run', distance_m: 12_000, moving_time_s: 3000, elapsed_time_s: 3100, avg_hr: 165 });
      row('ride', { start_local: `${date}T17:30:00`, sport_type: 'Ride', name: 'Evening ride', distance_m: 42_000, moving_time_s: 5400, elapsed_time_s: 5600, avg_hr: 128 });
    } else if (weekday !== 5) {
      const km = 9 + 5 * wave;
      row('easy', { name: 'Easy run', distance_m: km * 1000, moving_time_s: Math.round(km * 318), elapsed_time_s: Math.round(km * 322), avg_hr: 144 });
    }
  }
  return rows;
}

/**
 * Writes the years of training (one unless asked) and the plan into the running program's store, with a
 * commute unless `commuteKm` is null; the page shows it after its next reload.
 */
export async function seedYear(session, { years = 1, commuteKm = 40 } = {}) {
  const items = training(years).map((row) => ({ row: { ...row, source: 'strava-export' } }));
  // The import of export rows keeps heart rate (the snapshot import does not); in batches, as the page sends.
  for (let i = 0; i < items.length; i += 500) {
    const answer = await callFromPage(session, 'import_activity_items', { archive: null, items: items.slice(i, i + 500) });
    assert.equal(answer.status, 200, answer.body);
  }
  await storeMarathonBuild(session);
  const calls = [
    ...(commuteKm === null ? [] : [['set_commute_km', { km: commuteKm }]]),
    ...tests.map((test) => ['upsert_fitness_test', { test }]),
  ];
  for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1'], ['ref_time_s', '2880'], ['ref_distance', '10K'], ['ref_date', addDays(today, -200)], ['hr_max', '186']]) {
    calls.push(['set_setting', { key, value }]);
  }
  for (const [command, args] of calls) {
    const answer = await callFromPage(session, command, args);
    assert.equal(answer.status, 200, `${command}: ${answer.body}`);
  }
}

/** The sidebar's button for a view. */
export const navButton = (session, label) =>
  session.execute(`return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === ${JSON.stringify(label)}) ?? null`);

/** Shows a view from the sidebar and waits until `ready` (a selector) is on the page. */
export async function showView(session, label, ready) {
  await click(session, await navButton(session, label));
  await session.waitFor(`return !!document.querySelector(${JSON.stringify(ready)})`, `the ${label} view`, 30000);
  await settled(session, `the ${label} view`);
}

/** The first visible button inside `within` (a selector) whose text is `text`. */
export const buttonIn = (session, within, text) =>
  session.execute(
    `return [...document.querySelectorAll(arguments[0] + ' button')].find((b) => b.textContent.trim() === arguments[1] && b.getClientRects().length > 0) ?? null`,
    within,
    text,
  );

/** Writes the marathon build (its blocks, the race and its goal) into the running program's store. */
export async function storeMarathonBuild(session) {
  for (const [command, args] of [['upsert_race', { race }], ['upsert_goal', { goal }], ...yearBlocks.map((block) => ['upsert_block', { block }])]) {
    const answer = await callFromPage(session, command, args);
    assert.equal(answer.status, 200, `${command}: ${answer.body}`);
  }
}
