// The plan timeline of the Macro plan view in the real program, on a plan of several years: a block
// dragged one week later is stored seven days later; a drag out and back stores nothing; a drag of a library
// plan's preview block stores nothing; a drag stores the block as stored plus the move, while the block
// editor keeps its unsaved changes, an unsaved week override on its calendar week when the left edge moves; in one column a click on a block brings its editor into view; a
// double-click on a week opens it in the Week view. Screenshots at each zoom in both themes are kept when
// asked for.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, databasePath, importActivities, removeDataHome, selectRows, startOn } from './data.mjs';
import { typeKeyByKey } from './typing.mjs';
import { click, doubleClick, eventually, findByLabel, findByText, reloadPage, resizeWindow, screenshotForReview, screenshotOnFailure, settled, typeInto, undo } from './page.mjs';
import { today, addDays, thisMonday, monthNames } from './dates.mjs';

const weekFrom = (n) => addDays(thisMonday, 7 * n);
const weekOf = (iso) => `Week of ${Number(iso.slice(8, 10))} ${monthNames[Number(iso.slice(5, 7)) - 1]} ${iso.slice(0, 4)}`;

// A runner's yearly cycle (weeks from its start): a spring marathon, summer speed work and an autumn half.
const cycle = [
  ['base', 'Marathon · Base', 12, 45, 60],
  ['build', 'Marathon · Build', 8, 60, 72],
  ['build', 'Marathon · Marathon-specific', 6, 70, 78],
  ['taper', 'Marathon · Taper', 2, 55, 40],
  ['recovery', 'Recovery', 2, 25, 25],
  ['speed', 'Half · Speed', 6, 45, 55],
  ['threshold', 'Half · Threshold', 5, 50, 58],
  ['taper', 'Half · Taper', 1, 40, 40],
  ['maintenance', 'Maintenance', 6, 40, 40],
  ['offSeason', 'Off season', 3, 20, 20],
];

/** Five years of run blocks from 16 weeks ago with races after each taper, rides every spring, a commute. */
function multiYearPlan() {
  const blocks = [];
  const races = [];
  let week = -16;
  for (let year = 0; week < 300; year++) {
    for (const [kind, name, weeks, startKm, peakKm] of cycle) {
      const id = `y${year}-${blocks.length}`;
      blocks.push({
        id, lane: 'run', kind, name, startWeek: weekFrom(week), weeks, startKm, peakKm,
        cutbackEvery: weeks >= 6 ? 4 : null, cutbackFactor: 0.8, overrides: {},
      });
      week += weeks;
      if (kind === 'taper') {
        const marathon = name.startsWith('Marathon');
        races.push({
          id: `race-${id}`, name: marathon ? `Rotterdam Marathon ${year + 1}` : `Dam tot Damloop ${year + 1}`,
          date: addDays(weekFrom(week), -1), lane: 'run', distanceM: marathon ? 42195 : 21097.5, priority: marathon ? 'A' : 'B',
        });
      }
      // Free weeks around the speed block: room to drag it either way.
      if (kind === 'recovery' || kind === 'speed') week += 3;
      if (kind === 'maintenance') week += 4;
    }
  }
  for (let year = 0; year < 6; year++) {
    const spring = -10 + year * 52;
    blocks.push({
      id: `ride-${year}`, lane: 'ride', kind: 'cycling', name: 'Spring rides', startWeek: weekFrom(spring), weeks: 8,
      startKm: 80, peakKm: 140, cutbackEvery: null, cutbackFactor: 0.8, overrides: {},
    });
    blocks.push({
      id: `trainer-${year}`, lane: 'ride', kind: 'cyclingMaintenance', name: 'Winter trainer', startWeek: weekFrom(spring + 30), weeks: 10,
      startKm: 40, peakKm: 40, cutbackEvery: null, cutbackFactor: 0.8, overrides: {},
    });
  }
  races.push({ id: 'lbl', name: 'Liège–Bastogne–Liège Challenge', date: addDays(weekFrom(20), 6), lane: 'ride', distanceM: 250000, priority: 'B', tentative: true });
  races.push({ id: 'parkrun', name: 'Parkrun 5K', date: addDays(weekFrom(9), 5), lane: 'run', distanceM: 5000, priority: 'C' });
  return { blocks, races };
}

// Runs and bike commutes in the 16 weeks before today.
function recentActivities() {
  const rows = [];
  for (let ago = 112; ago >= 1; ago -= 1) {
    const date = addDays(today, -ago);
    const weekday = (new Date(`${date}T00:00:00Z`).getUTCDay() + 6) % 7;
    if (weekday !== 0 && weekday !== 4) {
      const km = weekday === 6 ? 20 + (ago % 7) : 8 + (ago % 4);
      rows.push(activityRow({ id: `run-${date}`, start_local: `${date}T07:00:00`, name: 'Run', distance_m: km * 1000, moving_time_s: km * 320, elapsed_time_s: km * 325 }));
    }
    if (weekday < 5) {
      rows.push(activityRow({
        id: `ride-${date}`, start_local: `${date}T08:30:00`, name: 'Commute', sport_type: 'Ride', distance_m: 12_000,
        moving_time_s: 2400, elapsed_time_s: 2500, is_commute: true,
      }));
    }
  }
  return rows;
}

async function command(session, name, args) {
  const answer = await callFromPage(session, name, args);
  assert.equal(answer.status, 200, `${name}: ${answer.body}`);
  return JSON.parse(answer.body);
}

const storedBlock = async (session, id) => (await command(session, 'get_plan')).blocks.find((block) => block.id === id);

async function showMacroPlan(session) {
  await session.waitFor("return [...document.querySelectorAll('.sidebar .nav')].some((b) => b.textContent === 'Macro plan')", 'the sidebar', 20000);
  await click(session, await session.execute("return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === 'Macro plan')"));
  await session.waitFor("return document.querySelectorAll('.plan-timeline .tl-block').length > 0", 'the timeline', 20000);
  await showTimeline(session);
}

// The timeline in the middle of the window, where pointer actions can reach it.
async function showTimeline(session) {
  await session.execute("document.querySelector('.plan-timeline').scrollIntoView({ block: 'center' })");
  await settled(session, 'the timeline in view');
}

async function zoomTo(session, label) {
  await click(session, await session.execute(`return [...document.querySelectorAll('[aria-label="Zoom"] button')].find((b) => b.textContent === ${JSON.stringify(label)})`));
  await session.waitFor(`return [...document.querySelectorAll('[aria-label="Zoom"] button.active')].some((b) => b.textContent === ${JSON.stringify(label)})`, label);
}

// The week width the timeline draws: its first lane's track over the shown weeks.
const weekPx = (session, weeks) =>
  session.execute(`return document.querySelector('.plan-timeline .tl-lane').getBoundingClientRect().width / ${weeks}`);
const blockElement = (session, ariaStart) =>
  session.execute(`return [...document.querySelectorAll('.plan-timeline .tl-block')].find((b) => b.getAttribute('aria-label').startsWith(${JSON.stringify(ariaStart)}))`);

// The left button held down across several action calls, so the page can be looked at mid-drag.
const pointer = (actions) => ({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions });
const moveBy = (x) => ({ type: 'pointerMove', duration: 40, origin: 'pointer', x, y: 0 });

describe('the plan timeline', () => {
  let dataHome;
  let session;
  const plan = multiYearPlan();
  // The first speed block starts after the first cycle's free weeks: free room on both sides.
  const speed = plan.blocks.find((block) => block.kind === 'speed' && block.startWeek > today);

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    await importActivities(session, recentActivities());
    for (const race of plan.races) await command(session, 'upsert_race', { race });
    for (const block of plan.blocks) await command(session, 'upsert_block', { block });
    await command(session, 'set_commute_km', { km: 60 });
    await command(session, 'set_commute_exception', { weekStart: weekFrom(2), km: 0 });
    for (const key of ['onboarded', 'plan_seeded']) await command(session, 'set_setting', { key, value: '1' });
    await reloadPage(session);
    await showMacroPlan(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('stores a block dragged one week later seven days later', async () => {
    const px = await weekPx(session, 71);
    const element = await blockElement(session, speed.name);
    assert.ok(element, 'the speed block on the timeline');
    const id = speed.id;
    await session.command('POST', '/actions', {
      actions: [pointer([{ type: 'pointerMove', duration: 0, origin: element, x: 0, y: 0 }, { type: 'pointerDown', button: 0 }, moveBy(Math.round(px / 2)), moveBy(Math.round(px) - Math.round(px / 2)), { type: 'pointerUp', button: 0 }])],
    });
    await session.command('DELETE', '/actions');
    // The save is sent on release; the undo button tells that it has gone through.
    await session.waitFor("return document.querySelector('.topbar button[title^=\"Undo: \"]')?.textContent === 'Undo (1)'", 'the save');
    const stored = await storedBlock(session, id);
    assert.deepEqual(stored, { ...speed, startWeek: addDays(speed.startWeek, 7) });
    speed.startWeek = stored.startWeek;
  });

  it('stores nothing for a drag out and back, showing where the block would go meanwhile', async () => {
    const before = await command(session, 'get_plan');
    const px = await weekPx(session, 71);
    const element = await blockElement(session, speed.name);
    try {
      await session.command('POST', '/actions', {
        actions: [pointer([{ type: 'pointerMove', duration: 0, origin: element, x: 0, y: 0 }, { type: 'pointerDown', button: 0 }, moveBy(Math.round(px)), moveBy(Math.round(px))])],
      });
      await session.waitFor("return document.querySelector('.tl-drag-tooltip')?.textContent.includes('Release to save')", 'the drag tooltip');
      const shown = await session.execute("return document.querySelector('.tl-drag-tooltip').textContent");
      assert.match(shown, new RegExp(`Starts${weekOf(addDays(speed.startWeek, 14)).slice('Week of'.length)}`));
      await screenshotForReview(session, 'timeline-dark-dragging');
      await session.command('POST', '/actions', {
        actions: [pointer([moveBy(-Math.round(px)), moveBy(-Math.round(px)), { type: 'pointerUp', button: 0 }])],
      });
    } finally {
      await session.command('DELETE', '/actions');
    }
    await session.waitFor("return !document.querySelector('.tl-drag-tooltip')", 'the drag over');
    // Nothing shows that nothing was stored: the check is that nothing comes in the time a write would take.
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.deepEqual(await command(session, 'get_plan'), before);
  });

  it('stores nothing for a drag of a library plan\'s preview block', async () => {
    const before = await command(session, 'get_plan');
    const undoText = () => session.execute("return [...document.querySelectorAll('.topbar button')].find((b) => b.textContent.startsWith('Undo'))?.textContent ?? ''");
    const undoBefore = await undoText();
    await click(session, await findByText(session, 'Plan library'));
    await click(session, await findByText(session, 'Start on a week'));
    await session.waitFor("return document.querySelectorAll('.plan-timeline .tl-block.ghost .tl-handle-left').length > 0", 'the preview blocks');
    await showTimeline(session);
    const px = await weekPx(session, 71);
    const handle = await session.execute("return document.querySelector('.plan-timeline .tl-block.ghost .tl-handle-left')");
    await session.command('POST', '/actions', {
      actions: [pointer([{ type: 'pointerMove', duration: 0, origin: handle, x: 0, y: 0 }, { type: 'pointerDown', button: 0 }, moveBy(Math.round(px / 2)), moveBy(Math.round(px)), { type: 'pointerUp', button: 0 }])],
    });
    await session.command('DELETE', '/actions');
    // Nothing shows that the drag was refused: the check is that nothing comes in the time a write would take.
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await session.execute("return !!document.querySelector('.plan-timeline .tl-drag-tooltip')"), false);
    assert.deepEqual(await command(session, 'get_plan'), before);
    assert.equal(await undoText(), undoBefore);
    await click(session, await session.execute("return [...document.querySelectorAll('.banner-preview button')].find((b) => b.textContent === 'Cancel')"));
    await session.waitFor("return !document.querySelector('.plan-library')", 'the library closed');
  });

  it('stores a drag as the stored block plus the move; the editor keeps its unsaved peak', async () => {
    await showTimeline(session);
    await click(session, await blockElement(session, speed.name));
    const peak = await findByLabel(session, 'Peak km/week');
    await session.execute('arguments[0].select()', peak);
    await typeInto(session, peak, '99');
    await findByText(session, 'Unsaved changes. The timeline and checks show a preview.');
    await showTimeline(session);
    const px = await weekPx(session, 71);
    const element = await blockElement(session, speed.name);
    await session.command('POST', '/actions', {
      actions: [pointer([{ type: 'pointerMove', duration: 0, origin: element, x: 0, y: 0 }, { type: 'pointerDown', button: 0 }, moveBy(Math.round(px / 2)), moveBy(Math.round(px) - Math.round(px / 2)), { type: 'pointerUp', button: 0 }])],
    });
    await session.command('DELETE', '/actions');
    const moved = { ...speed, startWeek: addDays(speed.startWeek, 7) };
    await eventually(async () => assert.deepEqual(await storedBlock(session, speed.id), moved));
    assert.deepEqual(await storedBlock(session, speed.id), moved);
    speed.startWeek = moved.startWeek;
    assert.equal(await session.execute("return document.querySelector('.block-editor input[aria-label=\"Peak km/week\"]').value"), '99');
    await findByText(session, 'Unsaved changes. The timeline and checks show a preview.');
    await click(session, await session.execute("return [...document.querySelectorAll('.block-editor-buttons button')].find((b) => b.textContent === 'Cancel')"));
    assert.deepEqual(await storedBlock(session, speed.id), moved);
  });

  it('keeps an unsaved week override on its calendar week when the left edge is dragged, and saves it there', async () => {
    const database = databasePath(dataHome);
    const storedOverrides = async () => {
      const [row] = await selectRows(database, `SELECT start_week, weeks, overrides_json FROM block WHERE id = '${speed.id}'`);
      return { startWeek: row.start_week, weeks: row.weeks, overrides: JSON.parse(row.overrides_json) };
    };
    await showTimeline(session);
    await click(session, await blockElement(session, speed.name));
    await click(session, await findByText(session, 'Advanced: cut-back weeks, week by week, notes'));
    // 44 km for the block's fourth week, typed and not saved.
    await typeKeyByKey(session, await findByLabel(session, 'Week 4 km'), '44');
    await findByText(session, 'Unsaved changes. The timeline and checks show a preview.');
    await showTimeline(session);
    const px = await weekPx(session, 71);
    const handle = await session.execute('return arguments[0].querySelector(".tl-handle-left")', await blockElement(session, speed.name));
    assert.ok(handle, "the speed block's left edge");
    try {
      await session.command('POST', '/actions', {
        actions: [pointer([{ type: 'pointerMove', duration: 0, origin: handle, x: 0, y: 0 }, { type: 'pointerDown', button: 0 }, moveBy(Math.round(px / 2)), moveBy(Math.round(2 * px) - Math.round(px / 2)), { type: 'pointerUp', button: 0 }])],
      });
    } finally {
      await session.command('DELETE', '/actions');
    }
    const dragged = { startWeek: addDays(speed.startWeek, 14), weeks: speed.weeks - 2, overrides: {} };
    await eventually(async () => assert.deepEqual(await storedOverrides(), dragged));
    // The fourth week of the block as it was is the second of the block as it now lies.
    await eventually(async () => assert.equal(await session.execute("return document.querySelector('.block-editor input[aria-label=\"Week 2 km\"]').value"), '44'));
    assert.equal(await session.execute("return document.querySelector('.block-editor input[aria-label=\"Week 4 km\"]').value"), '');
    await click(session, await session.execute("return [...document.querySelectorAll('.block-editor-buttons button')].find((b) => b.textContent === 'Save')"));
    await eventually(async () => assert.deepEqual(await storedOverrides(), { ...dragged, overrides: { 1: 44 } }));
    await undo(session);
    await undo(session);
    await eventually(async () => assert.deepEqual(await storedOverrides(), { startWeek: speed.startWeek, weeks: speed.weeks, overrides: {} }));
  });

  it('brings the block editor into view on a click of a block in one column', async () => {
    // Another block first, so that the click below changes the selection.
    await showTimeline(session);
    await click(session, await blockElement(session, 'Spring rides'));
    await resizeWindow(session, 880);
    try {
      await showTimeline(session);
      await click(session, await blockElement(session, speed.name));
      await session.waitFor(
        "const r = document.querySelector('.block-editor')?.getBoundingClientRect(); return !!r && r.top >= 0 && r.top < window.innerHeight / 2",
        'the block editor in view',
      );
    } finally {
      await resizeWindow(session, 1280);
      await showTimeline(session);
    }
  });

  it("draws each of the block editor's fields at the height its text needs", async () => {
    await showTimeline(session);
    await click(session, await blockElement(session, speed.name));
    await findByLabel(session, 'Peak km/week');
    // Each field's height beside the height it takes with no containment and no height of its own.
    const fields = await session.execute(`
      return [...document.querySelectorAll('.block-editor input[type="text"]')].map((field) => {
        const drawn = field.getBoundingClientRect().height;
        field.style.contain = 'none';
        field.style.height = 'auto';
        const own = field.getBoundingClientRect().height;
        field.style.contain = '';
        field.style.height = '';
        return [field.getAttribute('aria-label'), drawn, own];
      })`);
    assert.ok(fields.length >= 5, `the editor's fields: ${JSON.stringify(fields)}`);
    for (const [label, drawn, own] of fields) assert.equal(drawn, own, label);
    await click(session, await session.execute("return [...document.querySelectorAll('.block-editor-buttons button')].find((b) => b.textContent === 'Cancel')"));
    await showTimeline(session);
  });

  it('opens a week in the Week view on a double-click', async () => {
    // The running lane's actual row: its middle week is the one double-clicked.
    const row = await session.execute("return document.querySelector('.plan-timeline .tl-actual')");
    const index = await session.execute(
      "const r = document.querySelector('.plan-timeline .tl-actual').getBoundingClientRect(); return Math.floor((r.width / 2) / (r.width / 71))",
    );
    await doubleClick(session, row);
    await session.waitFor("return document.querySelector('.topbar h1')?.textContent === 'Week'", 'the Week view');
    await session.waitFor(
      `return document.querySelector('.week-tiles .tile-label')?.textContent === ${JSON.stringify(weekOf(weekFrom(index - 13)))}`,
      weekOf(weekFrom(index - 13)),
    );
  });

  it('looks right at each zoom in both themes', async () => {
    for (const theme of ['dark', 'light']) {
      await command(session, 'set_setting', { key: 'theme', value: theme });
      await reloadPage(session);
      await showMacroPlan(session);
      for (const zoom of ['1 year', '3 years', '5 years']) {
        await zoomTo(session, zoom);
        await showTimeline(session);
        await screenshotForReview(session, `timeline-${theme}-${zoom.replace(' ', '-')}`);
      }
      // A week's tooltip at the one-year zoom, over the last week with actuals.
      await zoomTo(session, '1 year');
      await showTimeline(session);
      const lane = await session.execute("return document.querySelector('.plan-timeline .tl-lane')");
      const px = await weekPx(session, 71);
      const lanePx = await session.execute("return document.querySelector('.plan-timeline .tl-lane').getBoundingClientRect().width");
      await session.command('POST', '/actions', {
        actions: [pointer([{ type: 'pointerMove', duration: 0, origin: lane, x: Math.round(12.5 * px - lanePx / 2), y: 26 }])],
      });
      await session.command('DELETE', '/actions');
      await session.waitFor("return !!document.querySelector('.plan-timeline .tl-tooltip')", 'the week tooltip');
      await screenshotForReview(session, `timeline-${theme}-tooltip`);
    }
  });
});
