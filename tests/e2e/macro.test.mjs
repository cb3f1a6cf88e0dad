// The Macro plan view in the real program: a library plan applied as one undo step, and one that would run
// past the last day the store keeps refused at the library; a race marker opening its race's form, and a
// plan file taken round the share card: saved through the save dialog with its extension, never replaced
// unasked, opened again, accepted and undone. Screenshots of a realistic plan (races, goals, run and ride
// blocks, a commute) in both themes are kept when the run asks for them.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { promisify } from 'node:util';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, importActivities, removeDataHome, startOn } from './data.mjs';
import { focusWindow, focusedWindow, newWindow, shownWindows, typeIntoFileChooser, windowGone } from './desktop.mjs';
import { buttonEnabled, click, eventually, findByLabel, findByText, pointerPress, press, reloadPage, screenshotForReview, screenshotOnFailure, settled, undo } from './page.mjs';
import { typeKeyByKey } from './typing.mjs';
import { today, addDays, thisMonday } from './dates.mjs';

const run = promisify(execFile);
const weeksOn = (n) => addDays(thisMonday, 7 * n);

const races = [
  { id: 'race-lakeside', name: 'Lakeside Marathon', date: addDays(weeksOn(22), 6), lane: 'run', distanceM: 42195, priority: 'A' },
  { id: 'race-city10', name: 'City 10K', date: addDays(weeksOn(11), 5), lane: 'run', distanceM: 10000, priority: 'C' },
  { id: 'race-autumn', name: 'Autumn Half', date: addDays(weeksOn(34), 6), lane: 'run', distanceM: 21097.5, priority: 'B' },
  { id: 'race-fondo', name: 'Alpine Gran Fondo', date: addDays(weeksOn(28), 5), lane: 'ride', distanceM: 160000, priority: 'B' },
];
const goals = [
  { kind: 'race', id: 'goal-lakeside', label: 'Sub 3:15 at Lakeside', raceId: 'race-lakeside', targetTimeS: 11700 },
  { kind: 'consistency', id: 'goal-steady', label: 'Run 40 km every week', lane: 'run', minWeeklyKm: 40 },
];
const block = (fields) => ({ cutbackEvery: 4, cutbackFactor: 0.8, overrides: {}, ...fields });
const blocks = [
  block({ id: 'base-now', lane: 'run', kind: 'base', name: 'Aerobic base', startWeek: weeksOn(-6), weeks: 10, startKm: 38, peakKm: 52 }),
  block({ id: 'build-spring', lane: 'run', kind: 'build', name: 'Marathon build', startWeek: weeksOn(4), weeks: 14, startKm: 52, peakKm: 75 }),
  block({ id: 'taper-spring', lane: 'run', kind: 'taper', name: 'Taper', startWeek: weeksOn(18), weeks: 2, startKm: 55, peakKm: 40, cutbackEvery: null }),
  block({ id: 'ride-summer', lane: 'ride', kind: 'cycling', name: 'Summer cycling', startWeek: weeksOn(23), weeks: 5, startKm: 120, peakKm: 180 }),
];

// Eight weeks of runs and a weekly ride, so both actual rows have bars.
function recentActivities() {
  const rows = [];
  for (let ago = 56; ago >= 1; ago -= 1) {
    const date = addDays(today, -ago);
    const weekday = (new Date(`${date}T00:00:00Z`).getUTCDay() + 6) % 7;
    if (weekday === 5) {
      rows.push(activityRow({ id: `ride-${date}`, start_local: `${date}T09:00:00`, sport_type: 'Ride', name: 'Saturday ride', distance_m: 60000, moving_time_s: 7600, elapsed_time_s: 8000 }));
      continue;
    }
    if (weekday === 0 || weekday === 4) continue;
    const km = weekday === 6 ? 22 : 9;
    rows.push(activityRow({ id: `run-${date}`, start_local: `${date}T07:00:00`, name: weekday === 6 ? 'Long run' : 'Easy run', distance_m: km * 1000, moving_time_s: km * 310, elapsed_time_s: km * 320 }));
  }
  return rows;
}

async function ok(session, command, args) {
  const answer = await callFromPage(session, command, args);
  assert.equal(answer.status, 200, `${command}: ${answer.body}`);
  return answer.body;
}

const storedPlan = async (session) => JSON.parse(await ok(session, 'get_plan'));

// The Undo button settles before the undo's commands have all been answered: the store is asked until it
// holds the plan, and the last difference is shown when it never does.
const storedPlanBecomes = (session, expected) => eventually(async () => assert.deepEqual(await storedPlan(session), expected));

async function seed(session) {
  await importActivities(session, recentActivities());
  for (const race of races) await ok(session, 'upsert_race', { race });
  for (const goal of goals) await ok(session, 'upsert_goal', { goal });
  for (const entry of blocks) await ok(session, 'upsert_block', { block: entry });
  await ok(session, 'set_commute_km', { km: 40 });
  for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1'], ['ref_time_s', '2700'], ['ref_distance', '10K'], ['ref_date', addDays(today, -40)]]) {
    await ok(session, 'set_setting', { key, value });
  }
}

async function showMacro(session) {
  const nav = "[...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === 'Macro plan')";
  await session.waitFor(`return !!${nav} && !!document.querySelector('.topbar')`, 'the sidebar', 20000);
  await click(session, await session.execute(`return ${nav}`));
  await session.waitFor("return document.querySelectorAll('.tl-block').length > 0", 'the timeline', 20000);
}

const buttonNamed = (session, text, within = 'document') =>
  session.execute(`return [...${within}.querySelectorAll('button')].find((b) => b.textContent.trim() === ${JSON.stringify(text)}) ?? null`);

async function clickButton(session, text, within) {
  let button = null;
  await session.waitFor(`return !![...${within ?? 'document'}.querySelectorAll('button')].some((b) => b.textContent.trim() === ${JSON.stringify(text)} && !b.disabled)`, `the button "${text}"`);
  button = await buttonNamed(session, text, within);
  await session.execute('arguments[0].scrollIntoView({ block: "center" })', button);
  await click(session, button);
}

const folderPromise = mkdtemp(join(tmpdir(), 'paceloom-share-'));
const planPath = async () => join(await folderPromise, 'Spring plan');

describe('the Macro plan view', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    // The first save dialog is answered from the script, with a name typed without its extension.
    session = await startOn(dataHome, { env: { PACELOOM_E2E_DIALOG_ANSWERS: JSON.stringify([await planPath()]) } });
    await seed(session);
    await reloadPage(session);
    await showMacro(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('applies a library plan as one undo step', async () => {
    const before = await storedPlan(session);
    await clickButton(session, 'Plan library');
    await session.waitFor("return !!document.querySelector('.banner-preview')", 'the preview banner');
    // The City 10K comes first; the plan is for the marathon.
    await session.execute(`
      const race = [...document.querySelectorAll('.plan-library label')].find((l) => l.firstChild.textContent === 'Race').querySelector('select');
      Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(race, 'race-lakeside');
      race.dispatchEvent(new Event('change', { bubbles: true }));`);
    await session.waitFor("return /“Marathon, 18 weeks, peak \\d+ km”/.test(document.querySelector('.banner-preview').textContent)", 'the marathon plan previewed');
    await session.waitFor("return document.querySelectorAll('.tl-block.ghost').length > 0", 'the plan drawn as ghosts');
    await clickButton(session, 'Apply to timeline', "document.querySelector('.plan-library')");
    await session.waitFor("return !document.querySelector('.plan-library')", 'the library closed');
    const applied = await storedPlan(session);
    assert.notDeepEqual(applied.blocks, before.blocks);
    assert.ok(!applied.blocks.some((b) => b.id === 'taper-spring'), 'the old taper replaced');
    assert.match(await session.execute("return [...document.querySelectorAll('.topbar button')].find((b) => b.textContent.startsWith('Undo')).title"), /^Undo: apply “Marathon, 18 weeks, peak \d+ km” \(Ctrl\+Z\)$/);
    await undo(session);
    await storedPlanBecomes(session, before);
    assert.ok(await session.execute("return [...document.querySelectorAll('.topbar button')].some((b) => b.textContent === 'Undo' && b.disabled)"), 'nothing left to undo');
  });

  it('refuses at the library a plan started on a week whose plan runs past 2099, storing nothing', async () => {
    const before = await storedPlan(session);
    await clickButton(session, 'Plan library');
    await clickButton(session, 'Start on a week', "document.querySelector('.plan-library')");
    const start = await findByLabel(session, 'Plan start week');
    await click(session, start);
    await press(session, 'Control+a', 'Backspace');
    await typeKeyByKey(session, start, '28/12/2099');
    await findByText(session, 'This plan would run past 31 Dec 2099, the last day Paceloom keeps: pick an earlier week.');
    assert.equal(await buttonEnabled(session, 'Apply to timeline', "document.querySelector('.plan-library')"), false);
    await pointerPress(session, 'Apply to timeline', "document.querySelector('.plan-library')");
    // A press the page took shows "Applying…" at once and closes the library once stored: with the page at
    // rest and the button still there, refused, no write was started.
    await settled(session, 'the page after the press');
    assert.equal(await buttonEnabled(session, 'Apply to timeline', "document.querySelector('.plan-library')"), false);
    assert.deepEqual(await storedPlan(session), before);
    await clickButton(session, 'Cancel', "document.querySelector('.plan-library')");
    await session.waitFor("return !document.querySelector('.plan-library')", 'the library closed');
  });

  it('opens the race form from its marker on the timeline', async () => {
    const marker = await session.execute("return document.querySelector('.tl-race[title^=\"Lakeside Marathon\"]')");
    assert.ok(marker, 'the race marker');
    await session.execute('arguments[0].scrollIntoView({ block: "center" })', marker);
    await click(session, marker);
    await findByText(session, 'Edit “Lakeside Marathon”');
    await session.waitFor("return Math.abs(document.querySelector('.macro-races').getBoundingClientRect().top) < 40", 'the races in view', 5000);
  });

  it('saves the plan file with its extension through the save dialog', async () => {
    await clickButton(session, 'Share');
    await clickButton(session, 'From my plan');
    await clickButton(session, 'Save the plan file…');
    await session.waitFor("return /^Saved “My plan”: \\d+ blocks?, \\d+ races?\\. Send the file to your athlete\\.$/.test(document.querySelector('.share-message')?.textContent ?? '')", 'the saved message', 10000);
    const saved = JSON.parse(await readFile(`${await planPath()}.paceloom`, 'utf8'));
    assert.equal(saved.title, 'My plan');
    await assert.rejects(stat(await planPath()), 'nothing written without the extension');
  });

  it('looks right in both themes', async () => {
    for (const theme of ['dark', 'light']) {
      await ok(session, 'set_setting', { key: 'theme', value: theme });
      await reloadPage(session);
      await showMacro(session);
      await screenshotForReview(session, `macro-${theme}-top`);
      await click(session, await session.execute("return document.querySelector('.tl-block')"));
      await session.execute("document.querySelector('.macro-blocks').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `macro-${theme}-blocks`);
      await clickButton(session, 'Plan library');
      await session.execute("document.querySelector('.macro-timeline').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `macro-${theme}-library`);
      await clickButton(session, 'Cancel', "document.querySelector('.plan-library')");
      await clickButton(session, 'Share');
      await clickButton(session, 'Show table');
      await session.execute("document.querySelector('.share-panel').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `macro-${theme}-share`);
      await session.execute("document.querySelector('.blocks-table').scrollIntoView({ block: 'end' })");
      await screenshotForReview(session, `macro-${theme}-table`);
    }
  });
});

// Uses the file the share test above saved.
describe('a plan file opened in the Macro plan view', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome, { env: { GSETTINGS_BACKEND: 'memory' } });
    await seed(session);
    // The plan differs from the saved file: its base block is gone, and accepting the file brings it back.
    await ok(session, 'delete_block', { id: 'base-now' });
    await reloadPage(session);
    await showMacro(session);
    await clickButton(session, 'Share');
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
    await rm(await folderPromise, { recursive: true, force: true });
  });

  afterEach(screenshotOnFailure(() => session));

  it('does not replace an existing file of the completed name unasked', async () => {
    const path = `${await planPath()}.paceloom`;
    const before = await readFile(path, 'utf8');
    await clickButton(session, 'From my plan');
    await clickButton(session, 'Save the plan file…');
    const chooser = await focusedWindow('Save the plan file');
    await run('xdotool', ['key', '--clearmodifiers', 'ctrl+a']);
    await typeIntoFileChooser(await planPath());
    const shown = await shownWindows();
    await run('xdotool', ['key', 'Return']);
    // The chooser has answered, yet nothing is written and the page still waits: the question about the
    // existing file is up. It is declined.
    await windowGone(chooser, 'the chooser to close');
    const question = await newWindow(shown, 'the question about the existing file');
    await assert.rejects(run('xdotool', ['search', '--onlyvisible', '--name', '^Save the plan file$']), 'the chooser closed');
    assert.equal(await readFile(path, 'utf8'), before);
    await focusWindow(question);
    await run('xdotool', ['key', 'Escape']);
    await windowGone(question, 'the question to close');
    // Declined, the save answers the page nothing it shows: what is checked is that nothing follows, so the
    // page is given the time a write takes to come.
    await sleep(1000);
    assert.equal(await readFile(path, 'utf8'), before);
    assert.equal(await session.execute("return document.querySelector('.share-message')?.textContent ?? null"), null);
  });

  it('opens the file, shows its preview, accepts it as one change and undoes it exactly', async () => {
    const before = await storedPlan(session);
    assert.ok(!before.blocks.some((b) => b.id === 'base-now'));
    await clickButton(session, 'Open a file');
    await clickButton(session, 'Choose a .paceloom file…');
    await focusedWindow('Open a plan file');
    await run('xdotool', ['key', '--clearmodifiers', 'ctrl+l']);
    await typeIntoFileChooser(`${await planPath()}.paceloom`);
    await run('xdotool', ['key', 'Return']);
    await clickButton(session, 'Accept this plan');
    await session.waitFor("return /is now your plan/.test(document.querySelector('.share-message')?.textContent ?? '')", 'the accepted message');
    const accepted = await storedPlan(session);
    const inThisWeek = (b) => b.lane === 'run' && b.startWeek <= thisMonday && thisMonday < addDays(b.startWeek, 7 * b.weeks);
    assert.ok(accepted.blocks.some(inThisWeek), `this week's block back from the file: ${JSON.stringify(accepted.blocks)}`);
    await undo(session);
    await storedPlanBecomes(session, before);
    assert.ok(await session.execute("return [...document.querySelectorAll('.topbar button')].some((b) => b.textContent === 'Undo' && b.disabled)"), 'nothing left to undo');
  });
});
