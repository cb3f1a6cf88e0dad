// A plan change of several writes in the real program. Accepting a plan file and applying a library plan
// each take one press and show that they run until the store has them: a second press in that time stores
// nothing twice and records no second undo step, and the undo takes the change back in one step, with the
// goals in their old places. A write the store refuses in the middle leaves the store as it was, and the
// page says that nothing changed. The store is slowed down, then made to refuse, by triggers put into the
// database with the sqlite3 tool before the program starts; what is stored is read back with it too.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { callFromPage } from './bridge.mjs';
import { createDataHome, databasePath, removeDataHome, runSql, startOn } from './data.mjs';
import { addDays, thisMonday, today } from './dates.mjs';
import { buttonByText, click, clickButton, eventually, reloadPage, screenshotOnFailure, scrollToCentre, undo } from './page.mjs';

const execFileAsync = promisify(execFile);
const weeksOn = (n) => addDays(thisMonday, 7 * n);
const block = (fields) => ({ lane: 'run', cutbackEvery: 4, cutbackFactor: 0.8, overrides: {}, ...fields });

const races = [
  { id: 'race-lakeside', name: 'Lakeside Marathon', date: addDays(weeksOn(22), 6), lane: 'run', distanceM: 42195, priority: 'A' },
  { id: 'race-city10', name: 'City 10K', date: addDays(weeksOn(11), 5), lane: 'run', distanceM: 10000, priority: 'C' },
];
// The City 10K's goal stands between others: the plan file replaces the race, and its undo must bring the
// goal back into its place, not after the others.
const goals = [
  { kind: 'consistency', id: 'goal-steady', label: 'Run 40 km every week', lane: 'run', minWeeklyKm: 40 },
  { kind: 'race', id: 'goal-city', label: 'Sub 42 at the City 10K', raceId: 'race-city10', targetTimeS: 2520 },
  { kind: 'race', id: 'goal-lakeside', label: 'Sub 3:15 at Lakeside', raceId: 'race-lakeside', targetTimeS: 11700 },
  { kind: 'longTerm', id: 'goal-half', label: 'Half under 1:30', distanceM: 21097.5, targetTimeS: 5400, byDate: addDays(today, 400) },
];
const blocks = [
  block({ id: 'base-now', kind: 'base', name: 'Aerobic base', startWeek: weeksOn(-6), weeks: 10, startKm: 38, peakKm: 52 }),
  block({ id: 'build-spring', kind: 'build', name: 'Marathon build', startWeek: weeksOn(4), weeks: 14, startKm: 52, peakKm: 75 }),
  block({ id: 'taper-spring', kind: 'taper', name: 'Taper', startWeek: weeksOn(18), weeks: 2, startKm: 55, peakKm: 40, cutbackEvery: null }),
  block({ id: 'ride-summer', lane: 'ride', kind: 'cycling', name: 'Summer cycling', startWeek: weeksOn(23), weeks: 5, startKm: 120, peakKm: 180 }),
];

// A coach's plan over weeks 4 to 21: it replaces the spring build, its taper and the City 10K with its goal.
const planFile = {
  kind: 'paceloom-plan',
  version: 1,
  title: 'Harbour plan',
  exportedAt: today,
  startWeek: weeksOn(4),
  endWeek: weeksOn(21),
  blocks: [
    block({ id: 'f-build', kind: 'build', name: 'Coach build', startWeek: weeksOn(4), weeks: 12, startKm: 50, peakKm: 70 }),
    block({ id: 'f-peak', kind: 'threshold', name: 'Coach peak', startWeek: weeksOn(16), weeks: 4, startKm: 70, peakKm: 78 }),
    block({ id: 'f-taper', kind: 'taper', name: 'Coach taper', startWeek: weeksOn(20), weeks: 2, startKm: 50, peakKm: 35, cutbackEvery: null }),
  ],
  races: [{ id: 'f-race', name: 'Harbour Marathon', date: addDays(weeksOn(21), 6), lane: 'run', distanceM: 42195, priority: 'A' }],
  goals: [{ kind: 'race', id: 'f-goal', label: 'Sub 3:10 at Harbour', raceId: 'f-race', targetTimeS: 11400 }],
};

const planTables = ['plan', 'race', 'goal', 'block', 'commute_exception'];

/** Rows of the store as the sqlite3 tool reads them, one line each, every value quoted as SQLite writes it. */
async function storeRows(dataHome, sql) {
  const { stdout } = await execFileAsync('sqlite3', ['-readonly', databasePath(dataHome), '.timeout 10000', '.mode quote', sql]);
  return stdout;
}

/** Every row of the plan's tables in stored order: equal dumps are the same store, byte for byte. */
async function planDump(dataHome) {
  let dump = '';
  for (const table of planTables) dump += `${table}:\n${await storeRows(dataHome, `SELECT rowid, * FROM ${table} ORDER BY rowid;`)}`;
  return dump;
}

/** The plan's records as stored, the goals in their order, without the row numbers that writing a goal again moves. */
async function planRecords(dataHome) {
  return {
    goalsInOrder: await storeRows(dataHome, 'SELECT id, data_json FROM goal ORDER BY rowid;'),
    racesById: await storeRows(dataHome, 'SELECT * FROM race ORDER BY id;'),
    blocksById: await storeRows(dataHome, 'SELECT * FROM block ORDER BY id;'),
  };
}

/** The run blocks as stored: name and first week of each, in week order. */
async function runBlocks(dataHome) {
  const rows = await storeRows(dataHome, "SELECT json_object('name', name, 'startWeek', start_week, 'weeks', weeks) FROM block WHERE lane = 'run' ORDER BY start_week, name;");
  // Each line is the JSON object as a quoted SQL text.
  return rows.trim().split('\n').map((line) => JSON.parse(line.slice(1, -1).replaceAll("''", "'")));
}

/** True when no two run blocks share a week: a plan written twice over itself breaks it. */
function noOverlaps(list) {
  const lastWeek = (b) => addDays(b.startWeek, 7 * (b.weeks - 1));
  return list.every((b, i) => list.slice(i + 1).every((other) => other.startWeek > lastWeek(b)));
}

async function ok(session, command, args) {
  const answer = await callFromPage(session, command, args);
  assert.equal(answer.status, 200, `${command}: ${answer.body}`);
}

async function seed(session) {
  for (const race of races) await ok(session, 'upsert_race', { race });
  for (const goal of goals) await ok(session, 'upsert_goal', { goal });
  for (const entry of blocks) await ok(session, 'upsert_block', { block: entry });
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

/**
 * Two presses of a person's mouse on the button, the second while the first one's work still runs. Both
 * land near the button's left edge, which stays where it is when its text changes.
 */
async function pressTwice(session, button) {
  await scrollToCentre(session, button);
  const width = await session.execute('return arguments[0].getBoundingClientRect().width', button);
  const press = [
    { type: 'pointerDown', button: 0 },
    { type: 'pause', duration: 80 },
    { type: 'pointerUp', button: 0 },
  ];
  try {
    await session.command('POST', '/actions', {
      actions: [
        {
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [{ type: 'pointerMove', duration: 0, origin: button, x: -Math.floor(width / 2) + 6, y: 0 }, ...press, { type: 'pause', duration: 300 }, ...press],
        },
      ],
    });
  } finally {
    await session.command('DELETE', '/actions');
  }
}

const undoButtonText = (session) => session.execute("return [...document.querySelectorAll('.topbar button')].find((b) => b.textContent.startsWith('Undo'))?.textContent ?? null");

/** Waits until the button (a script expression) shows that its work runs: disabled, busy and its short text. */
async function working(session, button, text) {
  await session.waitFor(
    `const button = ${button}; return !!button && button.disabled && button.getAttribute('aria-busy') === 'true' && button.textContent === ${JSON.stringify(text)}`,
    `"${text}" shown while the change is stored`,
    10000,
  );
}

async function openPlanFile(session) {
  await clickButton(session, 'Share');
  await clickButton(session, 'Open a file');
  await clickButton(session, 'Choose a .paceloom file…');
  await session.waitFor("return [...document.querySelectorAll('.share-preview button')].some((b) => b.textContent === 'Accept this plan')", 'the plan preview', 10000);
}

describe('a plan change of several writes', () => {
  let dataHome;
  let session;
  let filePath;

  before(async () => {
    dataHome = await createDataHome();
    filePath = join(dataHome, 'Harbour plan.paceloom');
    await writeFile(filePath, JSON.stringify(planFile, null, 2));
    const seeding = await startOn(dataHome);
    try {
      await seed(seeding);
    } finally {
      await seeding.quit();
    }
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  describe('with a store that takes its time', () => {
    before(async () => {
      // Each block written makes the store count some million rows: a plan change takes seconds, as one
      // over ten years of data does.
      await runSql(
        databasePath(dataHome),
        `CREATE TABLE slow_rows (n INTEGER);
         INSERT INTO slow_rows WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 4000) SELECT x FROM n;
         CREATE TRIGGER slow_block_writes BEFORE INSERT ON block BEGIN SELECT count(*) FROM slow_rows a, slow_rows b WHERE a.n + b.n > 0; END;`,
      );
      session = await startOn(dataHome, { env: { PACELOOM_E2E_DIALOG_ANSWERS: JSON.stringify([filePath]) } });
      await reloadPage(session);
      await showMacro(session);
    });

    after(async () => {
      await session?.quit();
      session = undefined;
      await runSql(databasePath(dataHome), 'DROP TRIGGER slow_block_writes; DROP TABLE slow_rows;');
    });

    it('accepts a plan file once for two presses, shows that it works until stored, and undoes it in one step with every goal in its place', async () => {
      const before = await planRecords(dataHome);
      await openPlanFile(session);
      const accept = await buttonByText(session, 'Accept this plan', "document.querySelector('.share-preview')");
      await pressTwice(session, accept);
      await working(session, "document.querySelector('.share-preview button.primary')", 'Accepting…');
      await session.waitFor("return /^“Harbour plan” is now your plan from /.test(document.querySelector('.share-message')?.textContent ?? '')", 'the accepted message', 60000);

      const accepted = await runBlocks(dataHome);
      assert.deepEqual(
        accepted.map((b) => b.name),
        ['Aerobic base', 'Coach build', 'Coach peak', 'Coach taper'],
        'each block of the file once',
      );
      assert.ok(noOverlaps(accepted), JSON.stringify(accepted));
      assert.equal(await storeRows(dataHome, "SELECT count(*) FROM race WHERE name = 'Harbour Marathon';"), '1\n', "the file's race once");
      assert.equal(await undoButtonText(session), 'Undo (1)');

      await undo(session);
      await eventually(async () => assert.deepEqual(await planRecords(dataHome), before), 30000);
      assert.equal(await undoButtonText(session), 'Undo');
      await session.waitFor("return !/is now your plan/.test(document.querySelector('.share-panel').textContent)", 'the accepted line taken back with the plan');
      await clickButton(session, 'Close', "document.querySelector('.share-panel')");
    });

    it('applies a library plan once for two presses on Apply, as one undo step', async () => {
      await clickButton(session, 'Plan library');
      await session.waitFor("return !!document.querySelector('.banner-preview')", 'the preview banner');
      await session.execute(`
        const race = [...document.querySelectorAll('.plan-library label')].find((l) => l.firstChild.textContent === 'Race').querySelector('select');
        Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(race, 'race-lakeside');
        race.dispatchEvent(new Event('change', { bubbles: true }));`);
      await session.waitFor("return /“Marathon, \\d+ weeks, peak \\d+ km”/.test(document.querySelector('.banner-preview').textContent)", 'the marathon plan previewed');
      const planned = await session.execute("return document.querySelectorAll('.tl-block.ghost').length");
      const apply = await buttonByText(session, 'Apply to timeline', "document.querySelector('.plan-library')");
      await pressTwice(session, apply);
      await working(session, "document.querySelector('.plan-library .library-actions button.primary')", 'Applying…');
      await session.waitFor("return !document.querySelector('.plan-library')", 'the library closed once stored', 60000);

      const applied = await runBlocks(dataHome);
      assert.ok(noOverlaps(applied), JSON.stringify(applied));
      assert.ok(!applied.some((b) => b.name === 'Taper'), 'the spring taper replaced');
      assert.equal(new Set(applied.map((b) => `${b.name} ${b.startWeek}`)).size, applied.length, 'each block once');
      assert.ok(applied.length >= planned, `${applied.length} run blocks for ${planned} planned`);
      assert.equal(await undoButtonText(session), 'Undo (1)');
      await undo(session);
      await eventually(async () => assert.deepEqual((await runBlocks(dataHome)).map((b) => b.name), ['Aerobic base', 'Marathon build', 'Taper']), 30000);
    });
  });

  describe('with a store that refuses a write in the middle', () => {
    let stored;

    before(async () => {
      // Race inserts are refused: accepting the file deletes the City 10K, its goal and two blocks before
      // it writes its race. The library plan's taper is refused after its other blocks.
      await runSql(
        databasePath(dataHome),
        `CREATE TRIGGER refuse_races BEFORE INSERT ON race BEGIN SELECT RAISE(ABORT, 'race inserts refused for the test'); END;
         CREATE TRIGGER refuse_taper BEFORE INSERT ON block WHEN NEW.name LIKE '% · Taper' BEGIN SELECT RAISE(ABORT, 'taper refused for the test'); END;`,
      );
      stored = await planDump(dataHome);
      session = await startOn(dataHome, { env: { PACELOOM_E2E_DIALOG_ANSWERS: JSON.stringify([filePath]) } });
      await reloadPage(session);
      await showMacro(session);
    });

    it('an accept the store refuses changes nothing, and the card and the banner say so', async () => {
      await openPlanFile(session);
      await clickButton(session, 'Accept this plan', "document.querySelector('.share-preview')");
      await session.waitFor(
        "return document.querySelector('.share-message')?.textContent === '“Harbour plan” was not accepted. Nothing was changed.'",
        'the card saying nothing changed',
        30000,
      );
      assert.equal(
        await session.execute("return document.querySelector('.banner-error')?.textContent ?? ''").then((text) => /Could not save the plan: race inserts refused for the test\. Nothing was changed\./.test(text)),
        true,
      );
      assert.equal(await planDump(dataHome), stored);
      assert.equal(await undoButtonText(session), 'Undo');
      await clickButton(session, 'Close', "document.querySelector('.share-panel')");
    });

    it('an Apply the store refuses changes nothing, and the banner says so', async () => {
      await clickButton(session, 'Plan library');
      await session.execute(`
        const race = [...document.querySelectorAll('.plan-library label')].find((l) => l.firstChild.textContent === 'Race').querySelector('select');
        Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(race, 'race-lakeside');
        race.dispatchEvent(new Event('change', { bubbles: true }));`);
      await session.waitFor("return /“Marathon, \\d+ weeks, peak \\d+ km”/.test(document.querySelector('.banner-preview')?.textContent ?? '')", 'the marathon plan previewed');
      await clickButton(session, 'Apply to timeline', "document.querySelector('.plan-library')");
      await session.waitFor(
        "return /Could not save the blocks: taper refused for the test\\. Nothing was changed\\./.test(document.querySelector('.banner-error')?.textContent ?? '')",
        'the banner saying nothing changed',
        30000,
      );
      assert.ok(await session.execute("return !!document.querySelector('.plan-library')"), 'the library stays open with its answers');
      assert.equal(await planDump(dataHome), stored);
      assert.equal(await undoButtonText(session), 'Undo');
    });
  });
});
