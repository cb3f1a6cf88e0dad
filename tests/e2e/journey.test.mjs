// One athlete's first hour with the real program, start to end: the first-run setup creates a plan, a
// Strava snapshot brings a year of runs, Where I stand shows them, a session moves to another day in Week,
// a Season bar is dragged, the plan goes out as a file and comes back in through the share card, and every
// change is then taken back with Ctrl+Z in turn until nothing is left to undo. A run that asks for
// screenshots (PACELOOM_SCREENSHOTS_ALL=1) keeps one of every view.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, removeDataHome, startOn } from './data.mjs';
import { click, drag, eventually, findByLabel, findByText, press, screenshotForReview, screenshotOnFailure, typeInto, undo } from './page.mjs';
import { today, addDays, thisMonday } from './dates.mjs';

const viewLabels = ['Where I stand', 'Macro plan', 'Season', 'Week', 'Methods', 'Settings'];

// The Sunday of the 20th week from this one, as the date field takes it.
function raceDay() {
  const iso = addDays(thisMonday, 19 * 7 + 6);
  return `${iso.slice(8, 10)}/${iso.slice(5, 7)}/${iso.slice(0, 4)}`;
}

// Five runs a week for a year, the last one yesterday.
function yearOfRuns() {
  const rows = [];
  for (let ago = 364; ago >= 1; ago -= 1) {
    const date = addDays(today, -ago);
    const weekday = (new Date(`${date}T00:00:00Z`).getUTCDay() + 6) % 7;
    if (weekday === 0 || weekday === 4) continue;
    const km = weekday === 6 ? 20 + (ago % 4) * 2 : 8 + (ago % 3);
    rows.push(activityRow({ id: `strava:${900000 + ago}`, start_local: `${date}T07:00:00`, name: weekday === 6 ? 'Long run' : 'Easy run', distance_m: km * 1000, moving_time_s: km * 320, elapsed_time_s: km * 326 }));
  }
  return rows;
}

async function ok(session, command, args) {
  const answer = await callFromPage(session, command, args);
  assert.equal(answer.status, 200, `${command}: ${answer.body}`);
  return JSON.parse(answer.body);
}

const headingIs = (text) => `return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(text)}`;
const undoCount = (session) =>
  session.execute("return Number([...document.querySelectorAll('.topbar button')].find((b) => b.textContent.startsWith('Undo')).textContent.match(/\\((\\d+)\\)/)?.[1] ?? 0)");
const undoTitle = (session) => session.execute("return [...document.querySelectorAll('.topbar button')].find((b) => b.textContent.startsWith('Undo'))?.title ?? null");

async function show(session, label) {
  const nav = `[...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === ${JSON.stringify(label)})`;
  await session.waitFor(`return !!${nav}`, `the sidebar entry "${label}"`, 20000);
  await click(session, await session.execute(`return ${nav}`));
  await session.waitFor(headingIs(label), `the view "${label}"`, 20000);
}

async function clickButton(session, text) {
  const find = `[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === ${JSON.stringify(text)} && !b.disabled)`;
  await session.waitFor(`return !!${find}`, `the button "${text}"`, 10000);
  const button = await session.execute(`return ${find}`);
  await session.execute('arguments[0].scrollIntoView({ block: "center" })', button);
  await click(session, button);
}

// Overrides of every run block, by the Monday of the week they set: block ids may change when a plan file
// is accepted, the weeks and their km do not.
function overridesByWeek(plan) {
  const weeks = {};
  for (const block of plan.blocks) {
    for (const [index, km] of Object.entries(block.overrides)) weeks[addDays(block.startWeek, 7 * Number(index))] = km;
  }
  return weeks;
}

const thisWeeksEdits = async (session) =>
  (await ok(session, 'list_week_edits')).filter((edits) => edits.weekStart === thisMonday && (Object.keys(edits.sessions).length > 0 || edits.added.length > 0));

describe('a first hour with Paceloom', () => {
  let dataHome;
  let session;
  let planFile;

  before(async () => {
    dataHome = await createDataHome();
    const snapshot = join(dataHome, 'strava-snapshot.jsonl');
    await writeFile(snapshot, yearOfRuns().map((row) => `${JSON.stringify(row)}\n`).join(''));
    planFile = join(dataHome, 'My plan');
    // The dialogs in the order the journey opens them: the snapshot, the plan file saved, the plan file opened.
    const answers = [snapshot, planFile, `${planFile}.paceloom`];
    session = await startOn(dataHome, { env: { PACELOOM_E2E_DIALOG_ANSWERS: JSON.stringify(answers) } });
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('goes through setup, import, each view and back with Ctrl+Z', async () => {
    await session.waitFor(headingIs('Setup'), 'the first-run setup', 20000);
    await screenshotForReview(session, 'journey-setup');
    await click(session, await findByText(session, 'None yet'));
    await clickButton(session, 'Next');
    await typeInto(session, await findByLabel(session, 'Your goal race (optional)'), 'River Marathon');
    await typeInto(session, await findByLabel(session, 'Race day'), raceDay());
    await typeInto(session, await findByLabel(session, 'Target time (optional)'), '3:30:00');
    await clickButton(session, 'Next');
    await typeInto(session, await findByLabel(session, 'Time'), '21:40');
    for (let step = 0; step < 2; step += 1) await clickButton(session, 'Next');
    await clickButton(session, 'Create my plan');
    await session.waitFor(headingIs('Where I stand'), 'Where I stand after the setup', 20000);
    const setupSteps = await undoCount(session);
    const created = await ok(session, 'get_plan');
    assert.ok(created.blocks.length >= 3, `blocks: ${created.blocks.length}`);

    await click(session, await findByText(session, 'Import a Strava snapshot'));
    await findByText(session, 'Imported 260 activities: 260 new, 0 updated. 260 in total.', { timeoutMs: 20000 });
    await session.waitFor("return document.querySelectorAll('.tile').length > 0 && !document.body.textContent.includes('No activities yet')", 'Where I stand with the runs', 20000);
    await screenshotForReview(session, 'journey-where-i-stand');

    // A planned session of this week moves three days on.
    await show(session, 'Week');
    await session.waitFor("return document.querySelectorAll('.week-day .session-card').length > 0", 'the week grid', 20000);
    const from = await session.execute(
      "return [...document.querySelectorAll('.week-day')].findIndex((c, i) => i < 4 && c.querySelector('.session-card:not(.commute)'))",
    );
    assert.ok(from >= 0, 'a planned session early in the week');
    const boxes = await session.execute("return [...document.querySelectorAll('.week-day')].map((c) => { const r = c.getBoundingClientRect(); return r.left + r.width / 2; })");
    const card = await session.execute(`return document.querySelectorAll('.week-day')[${from}].querySelector('.session-card:not(.commute)')`);
    await drag(session, card, { dx: Math.round(boxes[from + 3] - boxes[from]), dy: 10, steps: 8 });
    await eventually(async () => assert.equal((await thisWeeksEdits(session)).length, 1));
    await screenshotForReview(session, 'journey-week');

    // A future week of the build gets more km.
    await show(session, 'Season');
    await session.waitFor("return document.querySelectorAll('.bt-bar.editable').length > 4", 'the build chart', 30000);
    const bar = await session.execute("return document.querySelectorAll('.bt-bar.editable')[4]");
    await session.execute('arguments[0].scrollIntoView({ block: "center" })', bar);
    const height = await session.execute('return arguments[0].getBoundingClientRect().height', bar);
    await drag(session, bar, { from: { x: 0, y: 3 - Math.floor(height / 2) }, dy: -30, steps: 6 });
    const dragged = await eventually(async () => {
      const weeks = overridesByWeek(await ok(session, 'get_plan'));
      assert.equal(Object.keys(weeks).length, 1, JSON.stringify(weeks));
      return weeks;
    });
    await screenshotForReview(session, 'journey-season');

    // The plan, with that week, goes out as a file; the drag is undone; the file brings the week back.
    await show(session, 'Macro plan');
    await session.waitFor("return document.querySelectorAll('.tl-block').length > 0", 'the timeline', 20000);
    await screenshotForReview(session, 'journey-macro-plan');
    await clickButton(session, 'Share');
    await clickButton(session, 'From my plan');
    await clickButton(session, 'Save the plan file…');
    await session.waitFor("return /^Saved “/.test(document.querySelector('.share-message')?.textContent ?? '')", 'the saved message', 10000);
    await undo(session);
    await eventually(async () => assert.deepEqual(overridesByWeek(await ok(session, 'get_plan')), {}));
    await clickButton(session, 'Open a file');
    await clickButton(session, 'Choose a .paceloom file…');
    await clickButton(session, 'Accept this plan');
    await session.waitFor("return /is now your plan/.test(document.querySelector('.share-message')?.textContent ?? '')", 'the accepted message', 10000);
    // The file holds the weeks of the blocks it cuts as typed-in km, so the dragged week is one of them.
    const [[draggedWeek, draggedKm]] = Object.entries(dragged);
    await eventually(async () => assert.equal(overridesByWeek(await ok(session, 'get_plan'))[draggedWeek], draggedKm));
    assert.match(await undoTitle(session), /^Undo: accept “My plan” \(Ctrl\+Z\)$/);

    for (const label of ['Methods', 'Settings']) {
      await show(session, label);
      await screenshotForReview(session, `journey-${label.toLowerCase()}`);
    }

    // Back, one change at a time: the file, the week's move, then the setup's plan.
    await undo(session);
    await eventually(async () => assert.deepEqual(overridesByWeek(await ok(session, 'get_plan')), {}));
    await undo(session);
    await eventually(async () => assert.deepEqual(await thisWeeksEdits(session), []));
    for (let step = 0; step < setupSteps; step += 1) await undo(session);
    await eventually(async () => assert.deepEqual((await ok(session, 'get_plan')).blocks, []));
    await eventually(async () => assert.equal(await undoTitle(session), 'Nothing to undo'));
    await show(session, 'Where I stand');
    for (const label of viewLabels) {
      await show(session, label);
      await screenshotForReview(session, `journey-after-undo-${label.toLowerCase().replaceAll(' ', '-')}`);
    }
  });
});
