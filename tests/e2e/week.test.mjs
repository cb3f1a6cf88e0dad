// The Week view in the real program: a session card dragged to another day is stored as an edit of the
// week, marked as changed, and taken back by Ctrl+Z; a press that moves only a few pixels opens the
// session instead; the arrow keys step through weeks and "t" comes back. Screenshots of a full week
// (planned and done sessions, a moved one, the checks) in both themes are kept when the run asks for them.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { pointerDragOnDisplay, shownWindows } from './desktop.mjs';
import { activityRow, createDataHome, importActivities, removeDataHome, startOn } from './data.mjs';
import { click, drag, findByText, press, reloadPage, resizeWindow, screenshotForReview, screenshotOnFailure } from './page.mjs';
import { today, addDays, thisMonday, monthNames } from './dates.mjs';

const weekOf = (iso) => `Week of ${Number(iso.slice(8, 10))} ${monthNames[Number(iso.slice(5, 7)) - 1]} ${iso.slice(0, 4)}`;

// Runs on most days of the six weeks before today, so the strip has done weeks and this week has done runs.
function recentRuns() {
  const rows = [];
  for (let ago = 42; ago >= 0; ago -= 1) {
    const date = addDays(today, -ago);
    const weekday = (new Date(`${date}T00:00:00Z`).getUTCDay() + 6) % 7;
    if ((weekday === 0 && ago > 0) || weekday === 4) continue;
    const km = weekday === 6 ? 18 : 8 + (ago % 3);
    rows.push(activityRow({ id: `run-${date}`, start_local: `${date}T07:00:00`, name: weekday === 6 ? 'Long run' : 'Easy run', distance_m: km * 1000, moving_time_s: km * 320, elapsed_time_s: km * 325 }));
  }
  return rows;
}

const weekHeading = (session) => session.execute("return document.querySelector('.week-tiles .tile-label').textContent");
const storedEdits = async (session) => {
  const answer = await callFromPage(session, 'list_week_edits');
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body);
};
const columnBoxes = (session) =>
  session.execute("return [...document.querySelectorAll('.week-day')].map((c) => { const r = c.getBoundingClientRect(); return [r.left, r.right]; })");

async function showWeekView(session) {
  await session.waitFor("return [...document.querySelectorAll('.sidebar .nav')].some((b) => b.textContent === 'Week') && !!document.querySelector('.topbar')", 'the sidebar', 20000);
  await click(session, await session.execute("return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === 'Week')"));
  await session.waitFor("return document.querySelectorAll('.session-card').length > 0", 'the week grid', 20000);
}

describe('the Week view', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    await importActivities(session, recentRuns());
    const block = {
      id: 'base-1', lane: 'run', kind: 'base', name: 'Aerobic base', startWeek: addDays(thisMonday, -21), weeks: 10,
      startKm: 40, peakKm: 55, cutbackEvery: 4, cutbackFactor: 0.8, overrides: {},
    };
    const answer = await callFromPage(session, 'upsert_block', { block });
    assert.equal(answer.status, 200, answer.body);
    for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1'], ['ref_time_s', '2880'], ['ref_distance', '10K'], ['ref_date', addDays(today, -60)]]) {
      await callFromPage(session, 'set_setting', { key, value });
    }
    // Last week gets a strength session every day: changed days in the grid and a check to show.
    const lastMonday = addDays(thisMonday, -7);
    const added = Array.from({ length: 7 }, (_, day) => ({
      id: `gym-${day}`, date: addDays(lastMonday, day), plannedDate: addDays(lastMonday, day), sport: 'gym', type: 'gym',
      title: 'Gym: strength', km: 0, durationS: 2700, load: 20, added: true, edited: false,
    }));
    const saved = await callFromPage(session, 'save_week_edits', { edits: { weekStart: lastMonday, sessions: {}, added } });
    assert.equal(saved.status, 200, saved.body);
    await reloadPage(session);
    await showWeekView(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('stores a dragged card as an edit of its week and takes it back with Ctrl+Z', async () => {
    const from = await session.execute("return [...document.querySelectorAll('.week-day')].findIndex((c) => c.querySelector('.session-card'))");
    const to = (from + 3) % 7;
    const boxes = await columnBoxes(session);
    const card = await session.execute(`return document.querySelectorAll('.week-day')[${from}].querySelector('.session-card')`);
    const title = await session.execute(`return document.querySelectorAll('.week-day')[${from}].querySelector('.session-title').textContent`);
    const id = await session.execute('return arguments[0].dataset.sessionId', card);
    // The card is drawn afresh in each day it moves to; the keyboard's focus goes along with it.
    const focusedCardDay = `const card = document.activeElement.closest('.session-card'); return card?.dataset.sessionId === ${JSON.stringify(id)} ? [...document.querySelectorAll('.week-day')].indexOf(card.closest('.week-day')) : -1`;
    const dx = Math.round((boxes[to][0] + boxes[to][1]) / 2 - (boxes[from][0] + boxes[from][1]) / 2);
    await drag(session, card, { dx, dy: 10, steps: 8 });
    await session.waitFor(
      `return [...document.querySelectorAll('.week-day')[${to}].querySelectorAll('.session-card')].some((c) => c.textContent.includes(${JSON.stringify(title)}) && c.querySelector('.changed-dot'))`,
      'the card in its new day, marked as changed',
    );
    const edits = (await storedEdits(session)).filter((entry) => entry.weekStart === thisMonday);
    assert.equal(edits.length, 1, JSON.stringify(edits));
    assert.deepEqual(Object.values(edits[0].sessions), [{ date: addDays(thisMonday, to) }]);
    await findByText(session, 'Reset week');
    await screenshotForReview(session, 'week-dark-moved');
    assert.equal(await session.execute(focusedCardDay), to);
    await press(session, 'Control+z');
    await session.waitFor(
      `return !!document.querySelectorAll('.week-day')[${from}].querySelector('.session-card') && !document.querySelector('.changed-dot')`,
      'the card back on its day',
    );
    assert.equal(await session.execute(focusedCardDay), from);
    const after = (await storedEdits(session)).filter((entry) => entry.weekStart === thisMonday);
    assert.ok(after.every((entry) => Object.keys(entry.sessions).length === 0 && entry.added.length === 0), JSON.stringify(after));
  });

  it('selects no text on the way of a drag with the display’s own pointer', async () => {
    const before = await storedEdits(session);
    // From a card down across the days' done runs and out of the window, where a release drops nothing.
    const card = await session.execute("const card = document.querySelector('.session-card'); card.scrollIntoView({ block: 'center' }); const box = card.getBoundingClientRect(); return { x: box.x + box.width / 2, y: box.y + box.height / 2 }");
    const [id] = await shownWindows('Paceloom');
    await pointerDragOnDisplay(id, card, { x: card.x + 150, y: (await session.execute('return innerHeight')) + 100 });
    await session.waitFor("return !document.querySelector('.is-dragging, .drop-target')", 'the drag over');
    assert.equal(await session.execute('return getSelection().toString()'), '');
    assert.deepEqual(await storedEdits(session), before);
  });

  it('opens the session on a press that moves only 5 px', async () => {
    const card = await session.execute("return document.querySelector('.session-card')");
    const before = JSON.stringify(await storedEdits(session));
    await drag(session, card, { dx: 5, steps: 2 });
    await session.waitFor("return !!document.querySelector('.session-detail')", 'the session detail');
    assert.equal(JSON.stringify(await storedEdits(session)), before);
    await press(session, 'Escape');
    await session.waitFor("return !document.querySelector('.session-detail')", 'the detail closed by Escape');
  });

  it('steps through weeks with the arrow keys and comes back with t', async () => {
    assert.equal(await weekHeading(session), weekOf(thisMonday));
    await press(session, 'ArrowRight');
    await session.waitFor(`return document.querySelector('.week-tiles .tile-label').textContent === ${JSON.stringify(weekOf(addDays(thisMonday, 7)))}`, 'the next week');
    await press(session, 'ArrowLeft', 'ArrowLeft');
    await session.waitFor(`return document.querySelector('.week-tiles .tile-label').textContent === ${JSON.stringify(weekOf(addDays(thisMonday, -7)))}`, 'the week before');
    await press(session, 't');
    await session.waitFor(`return document.querySelector('.week-tiles .tile-label').textContent === ${JSON.stringify(weekOf(thisMonday))}`, 'this week again');
  });

  it('keeps every day inside its column when the window narrows', async () => {
    const overflows = () => session.execute("return [...document.querySelectorAll('.week-day')].filter((day) => day.scrollHeight > day.clientHeight + 1).length");
    try {
      for (const [from, to] of [[1600, 880], [1600, 1280], [1280, 880]]) {
        await resizeWindow(session, from);
        await reloadPage(session);
        await showWeekView(session);
        await resizeWindow(session, to);
        assert.equal(await overflows(), 0, `a day's sessions run out of its column after ${from} → ${to} px`);
      }
    } finally {
      await resizeWindow(session, 1280);
    }
  });

  it('looks right in both themes', async () => {
    for (const theme of ['dark', 'light']) {
      await callFromPage(session, 'set_setting', { key: 'theme', value: theme });
      await reloadPage(session);
      await showWeekView(session);
      // Last week: its runs are done, so planned and done sessions stand side by side.
      await press(session, 'ArrowLeft');
      await session.waitFor("return document.querySelectorAll('.done-activity').length > 0", 'the done runs of last week');
      await session.execute("document.querySelector('.week-nav').scrollIntoView({ block: 'end' })");
      await screenshotForReview(session, `week-${theme}-top`);
      await click(session, await session.execute("return document.querySelector('.done-activity')"));
      await session.waitFor("return !!document.querySelector('.session-detail')", 'the done run');
      await session.execute("document.querySelector('.week-grid').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `week-${theme}-grid`);
      await session.execute("document.querySelector('.week-cards').scrollIntoView({ block: 'end' })");
      await screenshotForReview(session, `week-${theme}-checks`);
      await press(session, 't');
    }
  });
});
