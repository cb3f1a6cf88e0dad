// "Where I stand" in the real program: a data folder seeded with a year of runs and rides and half a
// year of health days shows the readiness tiles and the fitness-and-fatigue chart; a recovery period
// chosen in the health card is still chosen in a second session on the same folder. A run that asks for
// screenshots (PACELOOM_SCREENSHOTS_ALL=1) keeps some of the whole view in both themes.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, localStorageOnDisk, removeDataHome, seedHealthDays, startOn } from './data.mjs';
import { click, eventually, findByText, reloadPage, screenshotForReview, screenshotOnFailure, steady } from './page.mjs';

const dayMs = 86_400_000;
const isoDaysAgo = (days) => new Date(Date.now() - days * dayMs).toISOString().slice(0, 10);

function yearOfTraining() {
  const rows = [];
  for (let ago = 364; ago >= 1; ago -= 1) {
    const date = isoDaysAgo(ago);
    const weekday = new Date(`${date}T00:00:00Z`).getUTCDay();
    const wave = (ago % 28) / 28;
    if (weekday === 0) {
      const km = 20 + 10 * wave;
      rows.push(activityRow({ id: `long-${date}`, start_local: `${date}T08:00:00`, name: 'Long run', distance_m: km * 1000, moving_time_s: Math.round(km * 325), elapsed_time_s: Math.round(km * 330), avg_hr: 147 }));
    } else if (weekday === 3) {
      rows.push(activityRow({ id: `ride-${date}`, start_local: `${date}T17:30:00`, sport_type: 'Ride', name: 'Evening ride', distance_m: 42_000, moving_time_s: 5400, elapsed_time_s: 5600, avg_hr: 128 }));
    } else if (weekday !== 5) {
      const km = 9 + 5 * wave;
      rows.push(activityRow({ id: `run-${date}`, start_local: `${date}T07:00:00`, name: 'Easy run', distance_m: km * 1000, moving_time_s: Math.round(km * 318), elapsed_time_s: Math.round(km * 322), avg_hr: 144 }));
    }
  }
  return rows;
}

function healthHalfYear() {
  return Array.from({ length: 200 }, (_, i) => {
    const ago = 200 - i;
    return {
      date: isoDaysAgo(ago),
      resting_hr: 46 + (i % 5) + (ago < 4 ? 6 : 0),
      hrv_night: 58 + ((i * 7) % 13),
      hrv_weekly: 62 + (i % 6),
      hrv_status: 'BALANCED',
      hrv_low: 52,
      hrv_high: 74,
      sleep_s: (6.6 + ((i * 3) % 10) / 6) * 3600,
      sleep_score: 70 + (i % 20),
      body_battery_max: 70 + ((i * 5) % 25),
    };
  });
}

// The snapshot import keeps no heart rate; the import of export rows does, and running fitness needs it.
async function importRowsWithHeartRate(session, rows) {
  const items = rows.map((row) => ({ row: { ...row, source: 'strava-export' } }));
  const answer = await callFromPage(session, 'import_activity_items', { archive: null, items });
  if (answer.status !== 200) throw new Error(`the import failed: ${answer.body}`);
}

const topOf = (id) => `() => document.getElementById('${id}').getBoundingClientRect().top`;

/** The end of the smooth scroll that brings the section `id` up: its heading moved from `from` and stopped. */
const scrollEnd = (session, id, from) => steady(session, topOf(id), `the smooth scroll to ${id}`, { frames: 5, from });

const recoveryPeriodPressed = (session) =>
  session.execute(
    "return document.querySelector('[aria-label=\"Recovery charts period\"] [aria-pressed=\"true\"]')?.textContent ?? null",
  );

async function screenshotsOfTheView(session, theme) {
  const places = {
    top: "document.querySelector('.topbar').scrollIntoView({ block: 'start' })",
    end: "document.querySelector('.standing').lastElementChild.scrollIntoView({ block: 'end' })",
  };
  for (const id of ['top', 'sec-shape', 'sec-profile', 'sec-recovery', 'sec-load', 'end']) {
    await session.execute(places[id] ?? `document.getElementById('${id}').scrollIntoView({ block: 'start' })`);
    await screenshotForReview(session, `standing-${theme}-${id}`);
  }
}

describe('"Where I stand" with a year of data', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    await seedHealthDays(dataHome, healthHalfYear());
    session = await startOn(dataHome);
    await importRowsWithHeartRate(session, yearOfTraining());
    const raceDate = isoDaysAgo(-56);
    await callFromPage(session, 'upsert_race', { race: { id: 'race-1', name: 'Autumn Marathon', date: raceDate, lane: 'run', distanceM: 42195, priority: 'A' } });
    await callFromPage(session, 'upsert_goal', { goal: { kind: 'race', id: 'goal-1', label: 'Sub 3:15', raceId: 'race-1', targetTimeS: 3 * 3600 + 15 * 60 } });
    for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1'], ['ref_time_s', '5640'], ['ref_distance', 'Half'], ['ref_date', isoDaysAgo(90)], ['hr_max', '186']]) {
      await callFromPage(session, 'set_setting', { key, value });
    }
    await reloadPage(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('shows the readiness tiles and the fitness-and-fatigue chart', async () => {
    await session.waitFor("return document.querySelectorAll('.readiness-tiles .tile').length > 0", 'the readiness tiles', 20000);
    const labels = await session.execute("return [...document.querySelectorAll('.readiness-tiles .tile-label')].map((t) => t.textContent)");
    assert.deepEqual(labels, ['Fitness', 'Fatigue', 'Form', 'Running', 'Cycling', 'Peak run week']);
    await findByText(session, 'Resting heart rate');
    await session.waitFor("return !!document.querySelector('svg[aria-label^=\"Fitness and fatigue\"]')", 'the fitness-and-fatigue chart');
    const chart = await session.execute(
      "const svg = document.querySelector('svg[aria-label^=\"Fitness and fatigue\"]'); return svg ? [svg.querySelectorAll('path').length, svg.getBoundingClientRect().width] : null",
    );
    assert.ok(chart && chart[0] >= 2 && chart[1] > 280, JSON.stringify(chart));
    const attributes = await session.execute(
      "return [...document.querySelectorAll('.standing svg *')].flatMap((e) => e.getAttributeNames().map((n) => e.getAttribute(n))).filter((v) => /NaN|Infinity/.test(v))",
    );
    assert.deepEqual(attributes, []);
  });

  it('draws the cards below the first screen right after it, so the section buttons land on their heading', async () => {
    await session.execute("document.querySelector('.topbar').scrollIntoView({ block: 'start' })");
    await session.waitFor("return !document.querySelector('.standing [class^=\"reserved-\"]')", 'the cards below the first screen');
    const before = await session.execute(`return (${topOf('sec-load')})()`);
    await click(session, await session.execute("return [...document.querySelectorAll('.section-nav button')].find((b) => b.textContent === 'Load & volume')"));
    await scrollEnd(session, 'sec-load', before);
    const headingTop = await session.execute("return document.getElementById('sec-load').getBoundingClientRect().top");
    assert.ok(headingTop >= 0 && headingTop < 120, String(headingTop));
  });

  it('moves nothing on the first screen when the cards below it come, and scrolls to a section pressed before they do', async () => {
    const frames = await session.executeAsync(`
      const sidebar = (label) => [...document.querySelectorAll('.sidebar .nav')].find((entry) => entry.textContent === label);
      const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));
      sidebar('Settings').click();
      while (document.querySelector('.standing')) await nextFrame();
      const firstScreen = () => ['.glance', '.section-nav', '.readiness-tiles', '.health-card', '#sec-shape'].map((selector) => {
        const box = document.querySelector('.standing ' + selector).getBoundingClientRect();
        return [selector, box.top, box.left, box.width, box.height];
      });
      const below = () => !!document.querySelector('.standing .profile-card');
      sidebar('Where I stand').click();
      await nextFrame();
      const first = { firstScreen: firstScreen(), below: below() };
      while (!below()) await nextFrame();
      await nextFrame();
      return { first, after: { firstScreen: firstScreen(), below: below() } };`);
    assert.equal(frames.first.below, false);
    assert.deepEqual(frames.after.firstScreen, frames.first.firstScreen);
    // A section button pressed in the same task as the view's click, before its first frame.
    await session.execute(`
      [...document.querySelectorAll('.sidebar .nav')].find((entry) => entry.textContent === 'Settings').click();`);
    await session.waitFor("return !document.querySelector('.standing')", 'the view to leave');
    const drawnAtPress = await session.execute(`
      [...document.querySelectorAll('.sidebar .nav')].find((entry) => entry.textContent === 'Where I stand').click();
      const before = !!document.querySelector('.standing .profile-card');
      [...document.querySelectorAll('.section-nav button')].find((b) => b.textContent === 'Recovery').click();
      return [before, !!document.querySelector('.standing .profile-card')];`);
    assert.deepEqual(drawnAtPress, [false, true]);
    // Pressed in the script, the smooth scroll started before its heading could be seen where it began.
    await scrollEnd(session, 'sec-recovery');
    const headingTop = await session.execute("return document.getElementById('sec-recovery').getBoundingClientRect().top");
    assert.ok(headingTop >= 0 && headingTop < 120, String(headingTop));
  });

  it('looks right in both themes', async () => {
    await screenshotsOfTheView(session, 'dark');
    await callFromPage(session, 'set_setting', { key: 'theme', value: 'light' });
    await reloadPage(session);
    await session.waitFor("return document.querySelectorAll('.readiness-tiles .tile').length > 0", 'the readiness tiles', 20000);
    await screenshotsOfTheView(session, 'light');
  });

  it('keeps the recovery period chosen in the health card for the next session', async () => {
    // The cards below the first screen are drawn one a frame after it, the recovery charts fourth.
    await session.waitFor("return document.querySelector('[aria-label=\"Recovery charts period\"]') !== null", 'the recovery charts', 20000);
    assert.equal(await recoveryPeriodPressed(session), '3M');
    await session.execute("document.getElementById('sec-recovery').scrollIntoView({ block: 'start' })");
    await click(session, await session.execute("return [...document.querySelectorAll('[aria-label=\"Recovery charts period\"] button')].find((b) => b.textContent === '6M')"));
    await session.waitFor(
      "return document.querySelector('[aria-label=\"Recovery charts period\"] [aria-pressed=\"true\"]')?.textContent === '6M'",
      'the 6M period to be chosen',
    );
    // The web view writes local storage to disk on a short timer; a session ended before could lose it.
    await eventually(async () => assert.equal(await localStorageOnDisk(dataHome, 'paceloom.healthPeriod'), '6M'));
    await session.quit();
    session = await startOn(dataHome);
    // The cards below the first screen are drawn just after it, one a frame, the recovery charts among them.
    await session.waitFor(
      "return document.querySelector('[aria-label=\"Recovery charts period\"] [aria-pressed=\"true\"]') !== null",
      'the recovery charts period',
      20000,
    );
    assert.equal(await recoveryPeriodPressed(session), '6M');
  });
});
