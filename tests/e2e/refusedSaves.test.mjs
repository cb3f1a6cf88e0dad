// A save the store refuses, in the real program: the step editor, the block editor, the commute and the
// finish time prompt keep what was typed, say that the save failed and write nothing; once the store takes
// writes again, one press stores the typed values and the step editor closes. The store is made to refuse
// with a trigger put into the database while the program runs.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, databasePath, importActivities, removeDataHome, runSql, startOn } from './data.mjs';
import { addDays, thisMonday, today } from './dates.mjs';
import { clearText, click, clickAtRest, eventually, findByLabel, openFirstBlock, pointerPress, reloadPage, screenshotOnFailure, typeAtPace } from './page.mjs';

async function ok(session, command, args = {}) {
  const answer = await callFromPage(session, command, args);
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body);
}

const fieldText = async (session, label) => session.execute('return arguments[0].value', await findByLabel(session, label));

async function typeField(session, label, text) {
  const field = await findByLabel(session, label);
  await session.execute('arguments[0].scrollIntoView({ block: "center" })', field);
  await clearText(session, field);
  await typeAtPace(session, field, text);
}

async function show(session, label) {
  const nav = `[...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === ${JSON.stringify(label)})`;
  await session.waitFor(`return !!${nav}`, 'the sidebar', 20000);
  await click(session, await session.execute(`return ${nav}`));
  await session.waitFor(`return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(label)}`, label, 20000);
}

/** The store refuses every write to `table` until `allow` is called. */
async function refuseWrites(dataHome, table) {
  const database = databasePath(dataHome);
  const triggers = ['INSERT', 'UPDATE', 'DELETE'].map((what) => `refuse_${table}_${what.toLowerCase()}`);
  await runSql(
    database,
    ['INSERT', 'UPDATE', 'DELETE']
      .map((what, i) => `CREATE TRIGGER ${triggers[i]} BEFORE ${what} ON ${table} BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;`)
      .join('\n'),
  );
  return () => runSql(database, triggers.map((name) => `DROP TRIGGER ${name};`).join('\n'));
}

/** Waits for the failure banner, then closes it so that the next failure shows anew. */
async function expectFailureBanner(session) {
  await session.waitFor("return /Could not .*refused for the test/.test(document.querySelector('.banner-error')?.textContent ?? '')", 'the failure banner');
  await click(session, await session.execute("return document.querySelector('.banner-error button:last-of-type')"));
  await session.waitFor("return !document.querySelector('.banner-error')", 'the banner closed');
}

describe('a save the store refuses keeps what was typed', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1']]) await ok(session, 'set_setting', { key, value });
    const block = {
      id: 'base-1', lane: 'run', kind: 'base', name: 'Aerobic base', startWeek: addDays(thisMonday, -7), weeks: 8,
      startKm: 40, peakKm: 50, cutbackEvery: null, cutbackFactor: 0.8, overrides: {},
    };
    await ok(session, 'upsert_block', { block });
    const race = { id: 'past-10k', name: 'Spring 10K', date: addDays(today, -3), lane: 'run', distanceM: 10000, priority: 'B' };
    await ok(session, 'upsert_race', { race });
    // One run, so that "Where I stand" has its fitness card and the race its prompt.
    const ran = addDays(today, -10);
    await importActivities(session, [activityRow({ id: 'run-1', start_local: `${ran}T07:00:00`, distance_m: 10000, moving_time_s: 3000, elapsed_time_s: 3050 })]);
    await reloadPage(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('the step editor stays open with the typed title, and closes once the title is stored', async () => {
    await show(session, 'Week');
    await session.waitFor("return document.querySelectorAll('.session-card').length > 0", 'the week grid', 20000);
    await click(session, await session.execute("return document.querySelector('.session-card')"));
    // Choosing a session scrolls its detail into view, smoothly.
    await clickAtRest(session, await session.execute("return document.querySelector('.edit-session')"));
    await findByLabel(session, 'Title');
    const allow = await refuseWrites(dataHome, 'week_edit');
    await typeField(session, 'Title', 'Track night');
    await pointerPress(session, 'Save', "document.querySelector('.session-editor')");
    await expectFailureBanner(session);
    // The page took the refused week back: the editor is still open over it, with the title as typed.
    await eventually(async () => assert.deepEqual(await ok(session, 'list_week_edits'), []));
    assert.equal(await fieldText(session, 'Title'), 'Track night');
    assert.ok(await session.execute("return !!document.querySelector('.session-editor')"), 'the editor is open');

    await allow();
    await pointerPress(session, 'Save', "document.querySelector('.session-editor')");
    await session.waitFor("return !document.querySelector('.session-editor')", 'the editor closed once stored');
    const stored = await ok(session, 'list_week_edits');
    assert.deepEqual(stored.map((edits) => Object.values(edits.sessions).map((edit) => edit.title)), [['Track night']]);
    assert.equal(stored[0].weekStart, thisMonday);
  });

  it('the block editor keeps the typed name and the commute its typed km', async () => {
    await show(session, 'Macro plan');
    await openFirstBlock(session);
    const editor = "document.querySelector('.block-editor')";
    let allow = await refuseWrites(dataHome, 'block');
    await typeField(session, 'Name', 'Aerobic base, renamed');
    await pointerPress(session, 'Save', editor);
    await expectFailureBanner(session);
    await eventually(async () => assert.equal((await ok(session, 'get_plan')).blocks[0].name, 'Aerobic base'));
    assert.equal(await fieldText(session, 'Name'), 'Aerobic base, renamed');
    await allow();
    await pointerPress(session, 'Save', editor);
    await eventually(async () => assert.equal((await ok(session, 'get_plan')).blocks[0].name, 'Aerobic base, renamed'));

    // One press on the offer opens the commute card.
    await pointerPress(session, 'Add a bike commute');
    await findByLabel(session, 'Baseline km/week');
    allow = await refuseWrites(dataHome, 'plan');
    await typeField(session, 'Baseline km/week', '35');
    await pointerPress(session, 'Save', "document.querySelector('.commute-card')");
    await expectFailureBanner(session);
    await eventually(async () => assert.equal((await ok(session, 'get_plan')).commute.kmPerWeek, 0));
    assert.equal(await fieldText(session, 'Baseline km/week'), '35');
    await allow();
    await pointerPress(session, 'Save', "document.querySelector('.commute-card')");
    await eventually(async () => assert.equal((await ok(session, 'get_plan')).commute.kmPerWeek, 35));
  });

  it('the finish time prompt shows the typed time again when its race comes back unsaved', async () => {
    await show(session, 'Where I stand');
    const label = 'Spring 10K finish time';
    await findByLabel(session, label, { timeoutMs: 20000 });
    const allow = await refuseWrites(dataHome, 'race');
    await typeField(session, label, '45:10');
    await pointerPress(session, 'Save result');
    await expectFailureBanner(session);
    await session.waitFor(`return !!document.querySelector('[aria-label="${label}"]')`, 'the prompt back');
    assert.equal(await fieldText(session, label), '45:10');
    assert.equal((await ok(session, 'get_plan')).races[0].resultTimeS, undefined);
    await allow();
    await pointerPress(session, 'Save result');
    await eventually(async () => assert.equal((await ok(session, 'get_plan')).races[0].resultTimeS, 2710));
  });
});
