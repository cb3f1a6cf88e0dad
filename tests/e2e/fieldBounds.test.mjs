// The page and the store agree on every bound, in the real program: a date the store would refuse is
// refused at its field (the form stays open with what was typed, says why, and the store is unchanged),
// the first real press of a save button saves right after a two-digit year, a typo in a number field is
// refused with nothing written, and a plan file the store would refuse is never announced as accepted.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, importActivities, removeDataHome, startOn } from './data.mjs';
import { addDays, mondayOf, today } from './dates.mjs';
import { buttonByText, buttonEnabled, choose, clearText, click, clickButton, eventually, findByLabel, openFirstBlock, pointerPress, press, reloadPage, screenshotOnFailure, typeAtPace } from './page.mjs';

const outside = 'must be from 01/01/1900 to 31/12/2099.';
/** The day-first text of an ISO date, with a two-digit year when `short`. */
const dmy = (iso, { short = false } = {}) => `${iso.slice(8, 10)}/${iso.slice(5, 7)}/${short ? iso.slice(2, 4) : iso.slice(0, 4)}`;

async function ok(session, command, args = {}) {
  const answer = await callFromPage(session, command, args);
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body);
}

/** Everything the store holds that a refused field could have written. */
async function storeNow(session) {
  return {
    plan: await ok(session, 'get_plan'),
    tests: await ok(session, 'list_fitness_tests'),
    edits: await ok(session, 'list_week_edits'),
  };
}

const fieldText = async (session, label) => session.execute('return arguments[0].value', await findByLabel(session, label));

/** Empties the field labelled `label` and types `text` into it, one key about every 100 ms. */
async function typeField(session, label, text) {
  const field = await findByLabel(session, label);
  await session.execute('arguments[0].scrollIntoView({ block: "center" })', field);
  await clearText(session, field);
  if (text !== '') await typeAtPace(session, field, text);
}

/** Waits for `text` on the page, alone or as one of the messages of a form's banner. */
async function expectText(session, text) {
  await session.waitFor(`return document.body.innerText.replace(/\\s+/g, ' ').includes(${JSON.stringify(text)})`, `the text "${text}"`);
}

async function show(session, label) {
  const nav = `[...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === ${JSON.stringify(label)})`;
  await session.waitFor(`return !!${nav}`, 'the sidebar', 20000);
  await click(session, await session.execute(`return ${nav}`));
  await session.waitFor(`return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(label)}`, label, 20000);
}

/**
 * Types the out-of-range `text` into the date field `label` and checks what a person sees: the field
 * keeps the text, the form says why and keeps its save button (`save`) disabled, and the store holds what
 * it held before.
 */
async function refusesDate(session, { label, text, message, save, within }) {
  const before = await storeNow(session);
  await typeField(session, label, text);
  await press(session, 'Tab');
  assert.equal(await fieldText(session, label), text, `the field "${label}" keeps the text`);
  await expectText(session, message);
  if (save) assert.equal(await buttonEnabled(session, save, within), false, `"${save}" stays disabled`);
  assert.deepEqual(await storeNow(session), before, 'the store is unchanged');
}

describe('the page holds every field to the store’s bounds', () => {
  let dataHome;
  let session;
  let refusedPlanFile;

  before(async () => {
    dataHome = await createDataHome();
    // A plan file whose race the store would refuse: on 1 Jan 2150.
    refusedPlanFile = join(dataHome, 'far.paceloom');
    await writeFile(
      refusedPlanFile,
      JSON.stringify({
        kind: 'paceloom-plan',
        version: 1,
        title: 'Far plan',
        exportedAt: today,
        startWeek: '2099-06-01',
        endWeek: '2099-06-22',
        blocks: [
          { id: 'far', lane: 'run', kind: 'base', name: 'Far base', startWeek: '2099-06-01', weeks: 4, startKm: 30, peakKm: 40, cutbackEvery: null, cutbackFactor: 0.8, overrides: {} },
        ],
        races: [{ id: 'far-race', name: 'Far race', date: '2150-01-01', lane: 'run', distanceM: 42195, priority: 'A' }],
        goals: [],
      }),
    );
    session = await startOn(dataHome, { env: { PACELOOM_E2E_DIALOG_ANSWERS: JSON.stringify([refusedPlanFile]) } });
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  const activeStep = (name) => `return document.querySelector('.onboarding-steps .active')?.textContent === ${JSON.stringify(name)}`;

  it('the setup refuses a race day and a result date outside the stored range', async () => {
    await session.waitFor("return document.querySelector('.topbar h1')?.textContent === 'Setup'", 'the setup', 20000);
    await clickButton(session, 'Next');
    await session.waitFor(activeStep('Your goal'), 'the goal step');
    await typeField(session, 'Your goal race (optional)', 'Far Marathon');
    await refusesDate(session, { label: 'Race day', text: '01/01/2150', message: `Race day ${outside}`, save: 'Next' });
    assert.equal(await fieldText(session, 'Your goal race (optional)'), 'Far Marathon');
    await typeField(session, 'Race day', '');
    await clickButton(session, 'Next');
    await session.waitFor(activeStep('Your fitness'), 'the fitness step');
    await typeField(session, 'Time', '20:00');
    await refusesDate(session, { label: 'Result date', text: '01/01/1899', message: `Result date ${outside}`, save: 'Next' });
    await typeField(session, 'Result date', dmy(addDays(today, -5)));
    await clickButton(session, 'Next');
    await session.waitFor(activeStep('Heart rate & routine'), 'the routine step');
    await clickButton(session, 'Next');
    await session.waitFor(activeStep('Your plan'), 'the plan step');
    await clickButton(session, 'Finish');
    await session.waitFor("return document.querySelector('.topbar h1')?.textContent === 'Where I stand'", 'Where I stand', 20000);
  });

  it('the test form refuses a date and a heart rate at their fields, and one press saves after a two-digit year', async () => {
    const ran = addDays(today, -10);
    await importActivities(session, [activityRow({ id: 'run-bounds', start_local: `${ran}T07:00:00`, distance_m: 10000, moving_time_s: 3000, elapsed_time_s: 3050 })]);
    await reloadPage(session);
    await session.waitFor("return !!document.querySelector('.test-entry')", 'the test form', 20000);
    await typeField(session, 'Distance (km)', '7.2');
    await typeField(session, 'Avg HR, last 20′ (optional)', '160');
    await refusesDate(session, { label: 'Test date', text: '01/01/1899', message: `Test date ${outside}`, save: 'Save test' });
    assert.deepEqual([await fieldText(session, 'Distance (km)'), await fieldText(session, 'Avg HR, last 20′ (optional)')], ['7.2', '160']);

    // A typo in the heart rate: said at the field, and a press writes nothing.
    await typeField(session, 'Test date', dmy(addDays(today, -1)));
    await typeField(session, 'Avg HR, last 20′ (optional)', '16O');
    await expectText(session, 'Avg HR must be a number from 80 to 230.');
    await pointerPress(session, 'Save test');
    assert.deepEqual(await ok(session, 'list_fitness_tests'), []);

    // The first press right after a two-digit year leaves the field, which makes the year whole, and saves.
    await typeField(session, 'Avg HR, last 20′ (optional)', '160');
    const day = addDays(today, -3);
    await typeField(session, 'Test date', dmy(day, { short: true }));
    await pointerPress(session, 'Save test');
    await eventually(async () =>
      assert.deepEqual((await ok(session, 'list_fitness_tests')).map((test) => [test.date, test.distanceM, test.avgHrLast20]), [[day, 7200, 160]]),
    );
  });

  it('the race and goal forms stay open with their values and say why', async () => {
    await show(session, 'Macro plan');
    await clickButton(session, 'Add race');
    await typeField(session, 'Name', 'Far 10K');
    await refusesDate(session, { label: 'Race date', text: '01/01/2150', message: `Date ${outside}`, save: 'Save race' });
    assert.equal(await fieldText(session, 'Name'), 'Far 10K');
    await clickButton(session, 'Cancel', "document.querySelector('.race-form')");

    await clickButton(session, 'Add goal');
    await choose(session, '.goal-form', 'Type', 'Long-term target');
    await typeField(session, 'Label', 'Far goal');
    await refusesDate(session, { label: 'Goal date', text: '01/01/2150', message: `The 'by' date ${outside}`, save: 'Save goal' });
    assert.equal(await fieldText(session, 'Label'), 'Far goal');
    await clickButton(session, 'Cancel', "document.querySelector('.goal-form')");
  });

  it('the block editor, the plan library, the commute and the share card refuse weeks outside the range', async () => {
    const block = {
      id: 'base-bounds', lane: 'run', kind: 'base', name: 'Aerobic base', startWeek: mondayOf(addDays(today, 28)), weeks: 6,
      startKm: 40, peakKm: 50, cutbackEvery: null, cutbackFactor: 0.8, overrides: {},
    };
    await ok(session, 'upsert_block', { block });
    await reloadPage(session);
    await show(session, 'Macro plan');
    await openFirstBlock(session);
    const editor = "document.querySelector('.block-editor')";
    await typeField(session, 'Name', 'Aerobic base, renamed');
    await refusesDate(session, { label: 'Block start week', text: '29/12/2149', message: `Starts (week of) ${outside}`, save: 'Save', within: editor });
    assert.equal(await fieldText(session, 'Name'), 'Aerobic base, renamed');

    // A start km of 1e9 is refused at its field; the press writes nothing.
    await clickButton(session, 'Cancel', editor);
    await typeField(session, 'Start km/week', '1e9');
    await expectText(session, 'Start km/week must be a number from 0 to 1000.');
    await pointerPress(session, 'Save', editor);
    assert.equal((await ok(session, 'get_plan')).blocks.find((b) => b.id === 'base-bounds')?.startKm, 40);
    await clickButton(session, 'Cancel', editor);

    await clickButton(session, 'Plan library');
    await clickButton(session, 'Start on a week');
    await refusesDate(session, { label: 'Plan start week', text: '29/12/2149', message: `Starts (week of) ${outside}`, save: 'Apply to timeline' });
    // The first press right after a two-digit year applies the plan from the week typed.
    const start = addDays(mondayOf(addDays(today, 40 * 7)), 2);
    await typeField(session, 'Plan start week', dmy(start, { short: true }));
    await pointerPress(session, 'Apply to timeline', "document.querySelector('.plan-library')");
    await eventually(async () => assert.ok((await ok(session, 'get_plan')).blocks.some((b) => b.startWeek === mondayOf(start)), 'the library plan from the typed week'));

    await session.waitFor("return !document.querySelector('.plan-library')", 'the library closed after the apply');
    // The page has settled with the close: one press right away opens the commute card.
    await pointerPress(session, 'Add a bike commute');
    await session.waitFor("return !!document.querySelector('.commute-card')", 'the commute card', 1000);
    await refusesDate(session, { label: 'Exception week', text: '01/01/2150', message: `Week ${outside}`, save: 'Add', within: "document.querySelector('.commute-card')" });

    await clickButton(session, 'Share');
    await clickButton(session, 'From my plan');
    await refusesDate(session, { label: 'From', text: '29/12/2149', message: `The “From” week ${outside}`, save: 'Save the plan file…' });
    await clickButton(session, 'For an athlete, from the library');
    await refusesDate(session, { label: 'Race day', text: '01/01/2150', message: `Race day ${outside}`, save: 'Save the plan file…' });
  });

  it('a plan file the store would refuse is refused when opened: no preview, no success, nothing stored', async () => {
    const before = await storeNow(session);
    await clickButton(session, 'Open a file');
    await clickButton(session, 'Choose a .paceloom file…');
    await expectText(session, 'This plan file has an invalid race.');
    assert.equal(await buttonByText(session, 'Accept this plan'), null);
    assert.equal(await session.execute("return /is now your plan/.test(document.body.textContent)"), false);
    assert.deepEqual(await storeNow(session), before);
    await clickButton(session, 'Close', "document.querySelector('.share-panel')");
  });

  it('"Go to week" leaves the view where it is for a day outside the range, and says why', async () => {
    await show(session, 'Week');
    const label = () => session.execute("return document.querySelector('.week-tiles .tile-label')?.textContent");
    const shown = await label();
    await refusesDate(session, { label: 'Go to week', text: '01/01/1850', message: `Week ${outside}` });
    assert.equal(await label(), shown);
  });
});
