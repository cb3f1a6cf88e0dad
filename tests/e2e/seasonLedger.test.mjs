// The Season view's week ledger and week panel in the real program: a km typed into a future week and
// confirmed with Enter is stored as that week's km, the focus drawn on the row's week, and its ↺ button takes it back; Escape drops what was
// typed; ticking "lighter" stores a cut-back week; an option picked in the week panel is stored as the
// session's chosen format and "Back to the plan's" clears it, by pointer and by keyboard alone. Screenshots
// in both themes are kept when asked for.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, importActivities, removeDataHome, startOn } from './data.mjs';
import { click, eventually, findByLabel, findByText, press, reloadPage, screenshotForReview, screenshotOnFailure, scrollToCentre, typeInto } from './page.mjs';
import { today, addDays, thisMonday, monthNames } from './dates.mjs';

const weekFrom = (n) => addDays(thisMonday, 7 * n);
const dayMonth = (iso) => `${Number(iso.slice(8, 10))} ${monthNames[Number(iso.slice(5, 7)) - 1]}`;

// Base from six weeks ago to next week (ledger weeks 1 to 8), a build of eight weeks (9 to 16), a taper.
const blocks = [
  { id: 'led-base', kind: 'base', name: 'Marathon · Base', startWeek: weekFrom(-6), weeks: 8, startKm: 45, peakKm: 60, cutbackEvery: 4, focus: { distance: 'marathon', phase: 'base' } },
  { id: 'led-build', kind: 'build', name: 'Marathon · Build', startWeek: weekFrom(2), weeks: 8, startKm: 60, peakKm: 80, cutbackEvery: null, focus: { distance: 'marathon', stage: 'specific', phase: 'specific' } },
  { id: 'led-taper', kind: 'taper', name: 'Marathon · Taper', startWeek: weekFrom(10), weeks: 2, startKm: 55, peakKm: 35, cutbackEvery: null, focus: { distance: 'marathon' } },
].map((block) => ({ lane: 'run', cutbackFactor: 0.8, overrides: {}, ...block }));
const race = { id: 'led-race', name: 'Harbour Marathon', date: addDays(weekFrom(11), 6), lane: 'run', distanceM: 42195, priority: 'A' };
const goal = { kind: 'race', id: 'led-goal', label: 'Sub 3:15', raceId: race.id, targetTimeS: 3 * 3600 + 15 * 60 };

// A run every other day over the past six weeks, so past weeks show what was run.
function recentRuns() {
  const rows = [];
  for (let ago = 42; ago >= 1; ago -= 2) {
    const date = addDays(today, -ago);
    rows.push(activityRow({ id: `led-${date}`, start_local: `${date}T07:00:00`, distance_m: 12_000, moving_time_s: 3900, elapsed_time_s: 4000 }));
  }
  return rows;
}

async function storedBlock(session, id) {
  const answer = await callFromPage(session, 'get_plan');
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body).blocks.find((block) => block.id === id);
}

async function storedEdits(session, monday) {
  const answer = await callFromPage(session, 'list_week_edits');
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body).find((edits) => edits.weekStart === monday) ?? null;
}

const kmField = (session, n) => findByLabel(session, `Week ${n} km (up and down arrows: ±1)`);
const fieldValue = (session, n) =>
  session.execute(`return document.querySelector('input[aria-label=${JSON.stringify(`Week ${n} km (up and down arrows: ±1)`)}]').value`);
const rowControl = (session, n, monday, selector) =>
  session.execute(
    `return document.querySelector('button[aria-label=${JSON.stringify(`Week ${n}, ${dayMonth(monday)}`)}]').closest('tr').querySelector(${JSON.stringify(selector)})`,
  );

async function typeKm(session, n, keys) {
  const field = await kmField(session, n);
  await click(session, field);
  await press(session, 'Control+a');
  await typeInto(session, field, keys);
}

async function showLedger(session) {
  await session.waitFor("return [...document.querySelectorAll('.sidebar .nav')].some((b) => b.textContent === 'Season')", 'the sidebar', 20000);
  await click(session, await session.execute("return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === 'Season')"));
  await session.waitFor("return document.querySelector('table.ledger') !== null", 'the week ledger', 30000);
  // The ledger starts below the first screen, and a person scrolls down to it before using it.
  const showEvery = await findByText(session, 'Show every week');
  await scrollToCentre(session, showEvery);
  await click(session, showEvery);
}

describe('the Season week ledger and panel', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    await importActivities(session, recentRuns());
    for (const [command, args] of [['upsert_race', { race }], ['upsert_goal', { goal }], ...blocks.map((block) => ['upsert_block', { block }])]) {
      const answer = await callFromPage(session, command, args);
      assert.equal(answer.status, 200, answer.body);
    }
    for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1'], ['ref_time_s', '5640'], ['ref_distance', 'Half'], ['ref_date', addDays(today, -90)]]) {
      await callFromPage(session, 'set_setting', { key, value });
    }
    await reloadPage(session);
    await showLedger(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('stores a km typed into a future week on Enter, which Ctrl+Z undoes, and ↺ goes back to the ramp', async () => {
    const before = Number(await fieldValue(session, 11));
    await typeKm(session, 11, '77');
    await press(session, 'Enter');
    await eventually(async () => assert.deepEqual((await storedBlock(session, 'led-build')).overrides, { 2: 77 }));
    await eventually(async () => assert.equal(await fieldValue(session, 11), '77'));
    // Enter leaves the field for its row's week, so the keyboard stays in the row and Ctrl+Z is the window's.
    assert.match(await session.execute('return document.activeElement?.getAttribute("aria-label")'), /^Week 11, /);
    // The field was clicked into, but Enter is a key: the week shows it has the keyboard's focus.
    assert.equal(await session.execute("return document.activeElement.matches(':focus-visible')"), true, 'the week drawn focused');
    await press(session, 'Control+z');
    await eventually(async () => assert.deepEqual((await storedBlock(session, 'led-build')).overrides, {}));
    await eventually(async () => assert.equal(Number(await fieldValue(session, 11)), before));
    await typeKm(session, 11, '77');
    await press(session, 'Enter');
    await eventually(async () => assert.deepEqual((await storedBlock(session, 'led-build')).overrides, { 2: 77 }));
    await click(session, await findByLabel(session, "Week 11: back to the block's ramp"));
    await eventually(async () => assert.deepEqual((await storedBlock(session, 'led-build')).overrides, {}));
    await eventually(async () => assert.equal(Number(await fieldValue(session, 11)), before));
  });

  it('drops a typed km on Escape, and refuses one above 250 at the field, storing nothing', async () => {
    const before = await fieldValue(session, 12);
    await typeKm(session, 12, '90');
    await press(session, 'Escape');
    assert.equal(await fieldValue(session, 12), before);
    await typeKm(session, 12, '251');
    await press(session, 'Enter');
    await findByText(session, 'Week km must be a whole number from 0 to 250.');
    // Nothing shows that nothing was stored: the check is that nothing comes in the time a write would take.
    await sleep(500);
    assert.deepEqual((await storedBlock(session, 'led-build')).overrides, {});
    assert.equal(await fieldValue(session, 12), '251');
    await click(session, await kmField(session, 12));
    await press(session, 'Escape');
    assert.equal(await fieldValue(session, 12), before);
  });

  it('stores a ticked lighter week', async () => {
    await click(session, await rowControl(session, 10, weekFrom(3), 'input[type=checkbox]'));
    await eventually(async () => assert.deepEqual((await storedBlock(session, 'led-build')).cutbackWeeks, [1]));
    await click(session, await rowControl(session, 10, weekFrom(3), 'input[type=checkbox]'));
    await eventually(async () => assert.deepEqual((await storedBlock(session, 'led-build')).cutbackWeeks, []));
  });

  it("stores an option picked in the week panel, and Back to the plan's clears it", async () => {
    const monday = weekFrom(4);
    await click(session, await rowControl(session, 11, monday, '.rep-chip'));
    const first = await session.execute("return document.querySelector('.season-key.focus .options button.option')");
    assert.ok(first, 'another format of the focused session');
    await click(session, first);
    const edits = await eventually(async () => {
      const stored = await storedEdits(session, monday);
      assert.equal(Object.values(stored?.sessions ?? {}).filter((entry) => entry.choice).length, 1, JSON.stringify(stored));
      return stored;
    });
    const [sessionId] = Object.keys(edits.sessions);
    await eventually(async () =>
      assert.match(await session.execute("return document.querySelector('.season-key.focus .option.current').textContent"), /Chosen here/),
    );
    await click(session, await session.execute("return [...document.querySelectorAll('.season-key.focus button.link')].find((b) => b.textContent.startsWith(\"Back to the plan's\"))"));
    await eventually(async () => assert.equal((await storedEdits(session, monday))?.sessions?.[sessionId]?.choice, undefined));
  });

  it("goes on from the section of an option picked with Enter: Tab reaches Back to the plan's", async () => {
    const monday = weekFrom(5);
    await click(session, await rowControl(session, 12, monday, '.rep-chip'));
    const option = await session.execute("return document.querySelector('.season-key.focus .options button.option')");
    await scrollToCentre(session, option);
    await session.execute('arguments[0].focus()', option);
    await press(session, 'Enter');
    await eventually(async () => assert.equal(Object.values((await storedEdits(session, monday))?.sessions ?? {}).filter((entry) => entry.choice).length, 1));
    await eventually(async () => assert.ok(await session.execute("return document.activeElement === document.querySelector('.season-key.focus')")));
    await press(session, 'Tab');
    assert.match(await session.execute('return document.activeElement.textContent'), /^Back to the plan's/);
    await press(session, 'Enter');
    await eventually(async () => assert.deepEqual((await storedEdits(session, monday))?.sessions ?? {}, {}));
  });

  it('looks right in both themes', async () => {
    for (const theme of ['dark', 'light']) {
      await callFromPage(session, 'set_setting', { key: 'theme', value: theme });
      await reloadPage(session);
      await showLedger(session);
      await click(session, await rowControl(session, 9, weekFrom(2), '.rep-chip'));
      await session.execute("document.querySelector('.season-below').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `season-ledger-${theme}`);
      await session.execute("document.querySelector('.season-key.focus details').open = true; document.querySelector('.season-key.focus').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `season-panel-${theme}`);
      await session.execute("document.querySelector('table.ledger tbody tr:last-child').scrollIntoView({ block: 'end' })");
      await screenshotForReview(session, `season-ledger-end-${theme}`);
    }
  });
});
