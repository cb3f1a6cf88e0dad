// The Season view in the real program: a build of past and future weeks leading to an A race with a goal
// time, over a year of runs so the race-day forecast shows. A future week's bar dragged up stores that
// week's km and Ctrl+Z takes it back; the arrow keys on a bar change it by 1 and by 5 with Shift; a past
// week's bar does not move; a bar dragged past the top of the window stores no more than the ledger's
// field takes; a drag that Escape ended before its release stores nothing; a phase edge dragged one week
// moves both blocks in one undo step. Screenshots of the view in both themes are kept when the run asks
// for them.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, databasePath, removeDataHome, selectRows, startOn } from './data.mjs';
import { click, drag, eventually, press, reloadPage, screenshotForReview, screenshotOnFailure, undo } from './page.mjs';
import { today, addDays, thisMonday, monthNames } from './dates.mjs';
import { storeMarathonBuild } from './yearData.mjs';

const weekFrom = (n) => addDays(thisMonday, 7 * n);
const dateText = (iso) => `${Number(iso.slice(8, 10))} ${monthNames[Number(iso.slice(5, 7)) - 1]} ${iso.slice(0, 4)}`;


function yearOfRuns() {
  const rows = [];
  for (let ago = 364; ago >= 1; ago -= 1) {
    const date = addDays(today, -ago);
    const weekday = new Date(`${date}T00:00:00Z`).getUTCDay();
    const wave = (ago % 28) / 28;
    if (weekday === 0) {
      const km = 20 + 10 * wave;
      rows.push(activityRow({ id: `long-${date}`, start_local: `${date}T08:00:00`, name: 'Long run', distance_m: km * 1000, moving_time_s: Math.round(km * 325), elapsed_time_s: Math.round(km * 330), avg_hr: 147 }));
    } else if (weekday === 3) {
      rows.push(activityRow({ id: `tempo-${date}`, start_local: `${date}T07:00:00`, name: 'Tempo run', distance_m: 12_000, moving_time_s: 3000, elapsed_time_s: 3100, avg_hr: 165 }));
    } else if (weekday !== 5) {
      const km = 9 + 5 * wave;
      rows.push(activityRow({ id: `run-${date}`, start_local: `${date}T07:00:00`, name: 'Easy run', distance_m: km * 1000, moving_time_s: Math.round(km * 318), elapsed_time_s: Math.round(km * 322), avg_hr: 144 }));
    }
  }
  return rows;
}

// The snapshot import keeps no heart rate; the import of export rows does.
async function importRowsWithHeartRate(session, rows) {
  const items = rows.map((row) => ({ row: { ...row, source: 'strava-export' } }));
  const answer = await callFromPage(session, 'import_activity_items', { archive: null, items });
  assert.equal(answer.status, 200, answer.body);
}

async function storedBlock(session, id) {
  const answer = await callFromPage(session, 'get_plan');
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body).blocks.find((block) => block.id === id);
}

const mouse = (actions) => ({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions });
const barOf = (session, monday) =>
  session.execute(`return document.querySelector('.bt-bar[aria-label^=${JSON.stringify(`Week of ${dateText(monday)}:`)}]')`);
const barKm = (session, monday) =>
  session.execute(`return Number(document.querySelector('.bt-bar[aria-label^=${JSON.stringify(`Week of ${dateText(monday)}:`)}]').getAttribute('aria-label').match(/: (\\d+) km planned/)[1])`);
const undoTitle = (session) => session.execute("return [...document.querySelectorAll('.topbar button')].find((b) => b.textContent.startsWith('Undo'))?.title ?? null");

async function showSeason(session) {
  await session.waitFor("return [...document.querySelectorAll('.sidebar .nav')].some((b) => b.textContent === 'Season')", 'the sidebar', 20000);
  await click(session, await session.execute("return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === 'Season')"));
  await session.waitFor("return document.querySelectorAll('.bt-bar').length > 0 && document.querySelectorAll('.bt-quality').length > 0", 'the build chart with its forecast', 30000);
}

describe('the Season view', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    await importRowsWithHeartRate(session, yearOfRuns());
    // Base from eight weeks ago to next week, a build of eight weeks, a two-week taper into the race.
    await storeMarathonBuild(session);
    for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1'], ['ref_time_s', '5640'], ['ref_distance', 'Half'], ['ref_date', addDays(today, -90)], ['hr_max', '186']]) {
      await callFromPage(session, 'set_setting', { key, value });
    }
    await reloadPage(session);
    await showSeason(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('stores a future bar dragged up as that week’s km, and Ctrl+Z takes it back', async () => {
    const monday = weekFrom(4);
    const before = await barKm(session, monday);
    // A dragged bar follows the pointer, so the press is near its top.
    const bar = await barOf(session, monday);
    const height = await session.execute('return arguments[0].getBoundingClientRect().height', bar);
    await drag(session, bar, { from: { x: 0, y: 3 - Math.floor(height / 2) }, dy: -30, steps: 6 });
    const stored = await eventually(async () => {
      const block = await storedBlock(session, 'yr-build');
      assert.deepEqual(Object.keys(block.overrides), ['2'], JSON.stringify(block));
      return block.overrides['2'];
    });
    assert.ok(stored > before, `${stored} km after a drag up from ${before} km`);
    await eventually(async () => assert.equal(await barKm(session, monday), stored));
    await undo(session);
    await eventually(async () => assert.deepEqual((await storedBlock(session, 'yr-build')).overrides, {}));
    await eventually(async () => assert.equal(await barKm(session, monday), before));
  });

  it('holds a bar dragged up past the top of the window to the bound of the week km field', async () => {
    const database = databasePath(dataHome);
    const storedOverrides = async () => {
      const [row] = await selectRows(database, "SELECT overrides_json FROM block WHERE id = 'yr-build'");
      return JSON.parse(row.overrides_json);
    };
    const monday = weekFrom(5);
    // Each drag takes the bar's top to the top of the window; the scale grows with the stored km, so the
    // next drag reaches farther, until the bound holds it.
    const stored = [];
    while (stored.at(-1) !== 250 && stored.length < 4) {
      const bar = await barOf(session, monday);
      const box = await session.execute('const r = arguments[0].getBoundingClientRect(); return { x: Math.round(r.left + r.width / 2), top: Math.round(r.top) }', bar);
      await session.command('POST', '/actions', {
        actions: [mouse([
          { type: 'pointerMove', duration: 0, origin: 'viewport', x: box.x, y: box.top + 2 },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerMove', duration: 60, origin: 'viewport', x: box.x, y: Math.round(box.top / 2) + 1 },
          { type: 'pointerMove', duration: 60, origin: 'viewport', x: box.x, y: 1 },
          { type: 'pointerUp', button: 0 },
        ])],
      });
      await session.command('DELETE', '/actions');
      const km = await eventually(async () => {
        const overrides = await storedOverrides();
        assert.deepEqual(Object.keys(overrides), ['3'], JSON.stringify(overrides));
        assert.notEqual(overrides['3'], stored.at(-1));
        return overrides['3'];
      });
      assert.ok(km <= 250, `${km} km stored for one week`);
      stored.push(km);
    }
    assert.equal(stored.at(-1), 250, `stored in turn: ${stored.join(', ')} km`);
    await eventually(async () => assert.equal(await barKm(session, monday), 250));
    for (const _ of stored) await undo(session);
    await eventually(async () => assert.deepEqual(await storedOverrides(), {}));
  });

  it('stores nothing for a drag that Escape ended before its release, and only the next drag\'s own week', async () => {
    const database = databasePath(dataHome);
    const overrides = async () => JSON.parse((await selectRows(database, "SELECT overrides_json FROM block WHERE id = 'yr-build'"))[0].overrides_json);
    const first = await barOf(session, weekFrom(3));
    const height = await session.execute('return arguments[0].getBoundingClientRect().height', first);
    const from = { x: 0, y: 3 - Math.floor(height / 2) };
    const up = { type: 'pointerMove', duration: 30, origin: 'pointer', x: 0, y: -10 };
    const pause = { type: 'pause', duration: 0 };
    await session.command('POST', '/actions', {
      actions: [
        mouse([{ type: 'pointerMove', duration: 0, origin: first, ...from }, { type: 'pointerDown', button: 0 }, up, up, pause, pause, { type: 'pointerUp', button: 0 }]),
        { type: 'key', id: 'keyboard', actions: [pause, pause, pause, pause, { type: 'keyDown', value: '\uE00C' }, { type: 'keyUp', value: '\uE00C' }, pause] },
      ],
    });
    await session.command('DELETE', '/actions');
    await drag(session, await barOf(session, weekFrom(4)), { from, dy: -20, steps: 4 });
    await eventually(async () => assert.deepEqual(Object.keys(await overrides()), ['2']));
    // Nothing shows that the first drag stored nothing: the check is that nothing comes in the time a write would take.
    await sleep(500);
    assert.deepEqual(Object.keys(await overrides()), ['2']);
    assert.equal(await session.execute("return [...document.querySelectorAll('.topbar button')].find((b) => b.textContent.startsWith('Undo'))?.textContent"), 'Undo (1)');
    await undo(session);
    await eventually(async () => assert.deepEqual(await overrides(), {}));
  });

  it('changes a focused bar by 1 with the arrow keys and by 5 with Shift', async () => {
    const monday = weekFrom(6);
    const before = await barKm(session, monday);
    await click(session, await barOf(session, monday));
    await press(session, 'ArrowUp');
    await eventually(async () => assert.deepEqual((await storedBlock(session, 'yr-build')).overrides, { 4: before + 1 }));
    await press(session, 'Shift+ArrowDown');
    await eventually(async () => assert.deepEqual((await storedBlock(session, 'yr-build')).overrides, { 4: before - 4 }));
    await eventually(async () => assert.equal(await barKm(session, monday), before - 4));
    await undo(session);
    await undo(session);
    await eventually(async () => assert.deepEqual((await storedBlock(session, 'yr-build')).overrides, {}));
  });

  it('leaves a past week’s bar as it was', async () => {
    const monday = weekFrom(-3);
    const before = await barKm(session, monday);
    await drag(session, await barOf(session, monday), { dy: -40, steps: 6 });
    await press(session, 'ArrowUp', 'Shift+ArrowUp');
    // Nothing shows that nothing was stored: the check is that nothing comes in the time a write would take.
    await sleep(500);
    assert.deepEqual((await storedBlock(session, 'yr-base')).overrides, {});
    assert.equal(await barKm(session, monday), before);
    assert.equal(await undoTitle(session), 'Nothing to undo');
  });

  it('moves a phase edge one week as one undo step of both blocks', async () => {
    const handle = await session.execute("return document.querySelector('[aria-label=\"Move the end of Build (left and right arrows)\"]')");
    assert.ok(handle, 'the edge between the build and the taper');
    const column = await session.execute("const grid = document.querySelector('.bt-phases'); return grid.getBoundingClientRect().width / document.querySelectorAll('.bt-bar').length");
    await drag(session, handle, { dx: -Math.round(column), steps: 6 });
    await eventually(async () => {
      const [build, taper] = [await storedBlock(session, 'yr-build'), await storedBlock(session, 'yr-taper')];
      assert.deepEqual([build.startWeek, build.weeks, taper.startWeek, taper.weeks], [weekFrom(2), 7, weekFrom(9), 3]);
    });
    await eventually(async () => assert.equal(await undoTitle(session), 'Undo: Move the end of Build by -1 week (Ctrl+Z)'));
    await undo(session);
    await eventually(async () => {
      const [build, taper] = [await storedBlock(session, 'yr-build'), await storedBlock(session, 'yr-taper')];
      assert.deepEqual([build.startWeek, build.weeks, taper.startWeek, taper.weeks], [weekFrom(2), 8, weekFrom(10), 2]);
    });
    assert.equal(await undoTitle(session), 'Nothing to undo');
  });

  it('looks right in both themes', async () => {
    for (const theme of ['dark', 'light']) {
      await callFromPage(session, 'set_setting', { key: 'theme', value: theme });
      await reloadPage(session);
      await showSeason(session);
      await click(session, await barOf(session, weekFrom(3)));
      await session.execute("document.querySelector('.topbar').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `season-${theme}-top`);
      await session.execute("document.querySelector('.bt-forecast-head').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `season-${theme}-forecast`);
      await session.execute("document.querySelector('.season-below').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `season-${theme}-ledger`);
    }
  });
});
