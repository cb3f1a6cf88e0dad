// Controls that must neither hide, crowd nor be cut, checked in the real window at 880 and 1280 px in both
// themes: the drag tooltip stays inside the timeline, a test's date reads on one line, the calendar's year
// keeps its last digit clear of the arrow, and a write that fails far down the page shows its banner in
// view, with "Report this" on one line. Screenshots of each place are kept when the run asks for them.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, databasePath, holdWriteLock, removeDataHome, startOn } from './data.mjs';
import { addDays, thisMonday, today } from './dates.mjs';
import { click, reloadPage, resizeWindow, screenshotForReview, screenshotOnFailure, settled, typeAtPace } from './page.mjs';

const weekFrom = (n) => addDays(thisMonday, 7 * n);
const longName = 'Spring build towards the Harbour Marathon with hills and long runs on Sundays';
const blocks = [
  { id: 'fit-base', kind: 'base', name: longName, startWeek: weekFrom(-4), weeks: 10, startKm: 45, peakKm: 60 },
  // Late in the one-year window, so its drag tooltip sits against the timeline's right edge.
  { id: 'fit-late', kind: 'build', name: 'Autumn build', startWeek: weekFrom(50), weeks: 4, startKm: 50, peakKm: 60 },
].map((block) => ({ lane: 'run', cutbackEvery: null, cutbackFactor: 0.8, overrides: {}, ...block }));
const races = [{ id: 'fit-race', name: `${longName} 2027`, date: addDays(weekFrom(11), 6), lane: 'run', distanceM: 42195, priority: 'A' }];
const tests = [
  { id: 'fit-test-1', date: addDays(today, -80), distanceM: 7600, durationS: 1800, avgHrLast20: 171 },
  { id: 'fit-test-2', date: addDays(today, -20), distanceM: 7800, durationS: 1800, avgHrLast20: 170 },
];

function runs() {
  const rows = [];
  for (let ago = 200; ago >= 1; ago -= 2) {
    const date = addDays(today, -ago);
    rows.push(activityRow({ id: `fit-${date}`, start_local: `${date}T07:00:00`, name: 'Easy run', distance_m: 10_000, moving_time_s: 3200, elapsed_time_s: 3300, avg_hr: 146 }));
  }
  return rows.map((row) => ({ row: { ...row, source: 'strava-export' } }));
}

async function command(session, name, args) {
  const answer = await callFromPage(session, name, args);
  assert.equal(answer.status, 200, `${name}: ${answer.body}`);
}

async function showView(session, label, ready) {
  const nav = await session.execute(`return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === ${JSON.stringify(label)}) ?? null`);
  await click(session, nav);
  await session.waitFor(`return !!document.querySelector(${JSON.stringify(ready)})`, `the ${label} view`, 30000);
  await settled(session, `the ${label} view`);
}


// The number of line boxes a text takes, told by the distinct tops of its rectangles.
const linesOf = (selector) => `
  const el = ${selector};
  if (!el) return null;
  const range = document.createRange();
  range.selectNodeContents(el);
  return new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top))).size;`;

const pointer = (actions) => ({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions });
const moveBy = (x) => ({ type: 'pointerMove', duration: 40, origin: 'pointer', x, y: 0 });

describe('controls that fit, at 880 and 1280 px in both themes', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    await command(session, 'import_activity_items', { archive: null, items: runs() });
    for (const block of blocks) await command(session, 'upsert_block', { block });
    for (const race of races) await command(session, 'upsert_race', { race });
    for (const test of tests) await command(session, 'upsert_fitness_test', { test });
    for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1'], ['hr_max', '186']]) await command(session, 'set_setting', { key, value });
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  for (const theme of ['dark', 'light']) {
    for (const width of [880, 1280]) {
      it(`keeps the tooltip, the tables and the calendar whole at ${width} px, ${theme}`, async () => {
        await command(session, 'set_setting', { key: 'theme', value: theme });
        await reloadPage(session);
        await resizeWindow(session, width);

        await showView(session, 'Macro plan', '.plan-timeline .tl-block');
        await click(session, await session.execute("return [...document.querySelectorAll('.macro-view button')].find((b) => b.textContent === 'Show table')"));
        await session.execute("document.querySelector('.plan-timeline').scrollIntoView({ block: 'center' })");
        await settled(session, 'the timeline in view');
        const late = await session.execute("return document.querySelector('.plan-timeline .tl-block[aria-label^=\"Autumn build\"]')");
        const weekPx = await session.execute("return document.querySelector('.plan-timeline .tl-lane').getBoundingClientRect().width / 71");
        try {
          await session.command('POST', '/actions', {
            actions: [pointer([{ type: 'pointerMove', duration: 0, origin: late, x: 0, y: 0 }, { type: 'pointerDown', button: 0 }, moveBy(Math.round(weekPx))])],
          });
          await session.waitFor("return !!document.querySelector('.tl-drag-tooltip')", 'the drag tooltip');
          // The box and every word in it: a line that does not wrap runs out of its box.
          const overhang = await session.execute(`
            const tip = document.querySelector('.tl-drag-tooltip');
            const range = document.createRange();
            range.selectNodeContents(tip);
            const right = Math.max(tip.getBoundingClientRect().right, ...[...range.getClientRects()].map((r) => r.right));
            return right - document.querySelector('.plan-timeline').getBoundingClientRect().right`);
          await screenshotForReview(session, `fit-${theme}-${width}-dragging`);
          assert.ok(overhang <= 0, `the drag tooltip sticks out ${overhang} px past the timeline`);
          await session.command('POST', '/actions', { actions: [pointer([moveBy(-Math.round(weekPx)), { type: 'pointerUp', button: 0 }])] });
        } finally {
          await session.command('DELETE', '/actions');
        }
        await session.execute("document.querySelector('.races-card').scrollIntoView({ block: 'start' })");
        await screenshotForReview(session, `fit-${theme}-${width}-races`);
        await session.execute("document.querySelector('.blocks-table').scrollIntoView({ block: 'end' })");
        await screenshotForReview(session, `fit-${theme}-${width}-blocks`);

        await showView(session, 'Where I stand', '.fitness-card .tests-table');
        await session.execute("document.querySelector('.fitness-card .tests-table').scrollIntoView({ block: 'center' })");
        await settled(session, 'the tests table in view');
        const dateLines = await session.execute(linesOf("document.querySelector('.fitness-card .tests-table tbody td')"));
        assert.equal(dateLines, 1, 'a test date on one line');
        const tableOverhang = await session.execute(
          "return document.querySelector('.fitness-card .tests-table').getBoundingClientRect().right - document.querySelector('.fitness-card').getBoundingClientRect().right",
        );
        assert.ok(tableOverhang <= 0, `the tests table sticks out ${tableOverhang} px past its card`);
        await click(session, await session.execute("return document.querySelector('.fitness-card .date-btn')"));
        await session.waitFor("return !!document.querySelector('.calendar-popup select[aria-label=\"Year\"]')", 'the calendar');
        const yearRoom = await session.execute(`
          const select = document.querySelector('.calendar-popup select[aria-label="Year"]');
          return parseFloat(getComputedStyle(select).paddingRight)`);
        assert.ok(yearRoom >= 20, `the year list keeps ${yearRoom} px for its arrow`);
        await session.execute("document.querySelector('.calendar-popup').scrollIntoView({ block: 'center' })");
        await screenshotForReview(session, `fit-${theme}-${width}-tests-calendar`);
        await click(session, await session.execute("return document.querySelector('.fitness-card .date-btn')"));
        await session.execute("document.getElementById('sec-load').scrollIntoView({ block: 'start' })");
        await screenshotForReview(session, `fit-${theme}-${width}-load`);
      });
    }
  }

  it('shows a failed write in view, far down the page, with "Report this" on one line at 880 px', async () => {
    await resizeWindow(session, 880);
    await showView(session, 'Where I stand', '.fitness-card .test-entry');
    const distance = await session.execute("return document.querySelector('.fitness-card input[placeholder=\"7.67\"]')");
    await session.execute("document.querySelector('.fitness-card .test-entry').scrollIntoView({ block: 'center' })");
    await settled(session, 'the test entry in view');
    const release = await holdWriteLock(databasePath(dataHome));
    try {
      await typeAtPace(session, distance, '7.7');
      await click(session, await session.execute("return [...document.querySelectorAll('.fitness-card button')].find((b) => b.textContent === 'Save test')"));
      await session.waitFor("return !!document.querySelector('.banner-error')", 'the error banner', 20000);
    } finally {
      await release();
    }
    const banner = await session.execute(`
      const r = document.querySelector('.banner-error').getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, height: innerHeight, text: document.querySelector('.banner-error').textContent }`);
    await screenshotForReview(session, 'fit-light-880-error-banner');
    assert.ok(banner.top >= 0 && banner.bottom <= banner.height, `the banner lies at ${banner.top}–${banner.bottom} in a window ${banner.height} px high`);
    assert.match(banner.text, /^Could not save the test: /);
    assert.equal(await session.execute(linesOf("[...document.querySelectorAll('.banner-error button')].find((b) => b.textContent === 'Report this')")), 1);
  });
});
