// Every date field of the page in the real program, typed into key by key at a person's pace: a text that
// stands for no day (emptied, impossible, later than allowed) keeps its form from saving and says why, a
// two-digit year on the way to a four-digit one is never taken for a day, the fields that stand for a week
// keep the day as typed, and what the store then holds is read back through the commands.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, importActivities, removeDataHome, startOn } from './data.mjs';
import { addDays, mondayOf, monthNames, today } from './dates.mjs';
import { buttonByText, buttonEnabled, choose, clearText, click, clickButton, eventually, findByLabel, findByText, hasText, openFirstBlock, press, reloadPage, resizeWindow, screenshotOnFailure, typeAtPace, typeInto } from './page.mjs';

/** The day-first text of an ISO date, as the date field shows it. */
const dmy = (iso) => `${iso.slice(8, 10)}/${iso.slice(5, 7)}/${iso.slice(0, 4)}`;
const weekOf = (iso) => `Week of ${Number(iso.slice(8, 10))} ${monthNames[Number(iso.slice(5, 7)) - 1]} ${iso.slice(0, 4)}`;
/** A Wednesday about `weeks` weeks ahead: its Monday differs from it, so a week field's echo would show. */
const wednesdayIn = (weeks) => addDays(mondayOf(addDays(today, weeks * 7)), 2);

async function ok(session, command, args = {}) {
  const answer = await callFromPage(session, command, args);
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body);
}

const fieldState = (session, label) =>
  session.execute(
    `const input = document.querySelector('input[aria-label="' + arguments[0] + '"]');
     return input && { text: input.value, invalid: input.getAttribute('aria-invalid') === 'true' };`,
    label,
  );

/** Empties the date field labelled `label` and types `text` into it at a person's pace. */
async function typeDate(session, label, text, { leave = false } = {}) {
  const field = await findByLabel(session, label);
  await session.execute('arguments[0].scrollIntoView({ block: "center" })', field);
  await clearText(session, field);
  if (text !== '') await typeAtPace(session, field, text);
  if (leave) await press(session, 'Tab');
}

async function expectField(session, label, text, invalid) {
  assert.deepEqual(await fieldState(session, label), { text, invalid }, `the field "${label}"`);
}

async function expectText(session, text) {
  await session.waitFor(
    `return [...document.body.querySelectorAll('*')].some((el) => el.getClientRects().length > 0 && el.textContent.replace(/\\s+/g, ' ').trim() === ${JSON.stringify(text)})`,
    `the text "${text}"`,
  );
}

async function show(session, label) {
  const nav = `[...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === ${JSON.stringify(label)})`;
  await session.waitFor(`return !!${nav}`, 'the sidebar', 20000);
  await click(session, await session.execute(`return ${nav}`));
  await session.waitFor(`return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(label)}`, label, 20000);
}


describe('date fields typed at a person’s pace', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  const errorLine = () => session.execute("return document.querySelector('.onboarding .error-text')?.textContent ?? ''");
  const activeStep = (name) => `return document.querySelector('.onboarding-steps .active')?.textContent === ${JSON.stringify(name)}`;

  it('the setup refuses an impossible or past race day and a result date after today at their fields, and keeps what it shows', async () => {
    await session.waitFor("return document.querySelector('.topbar h1')?.textContent === 'Setup'", 'the setup', 20000);
    await clickButton(session, 'Next');
    await session.waitFor(activeStep('Your goal'), 'the goal step');
    await typeInto(session, await findByLabel(session, 'Your goal race (optional)'), 'Harbour Marathon');

    await typeDate(session, 'Race day', '29/02/2025');
    await expectField(session, 'Race day', '29/02/2025', true);
    assert.equal(await errorLine(), 'Race day: type a real day as dd/mm/yyyy, or clear it to skip.');
    assert.equal(await buttonEnabled(session, 'Next'), false);

    const past = addDays(today, -30);
    await typeDate(session, 'Race day', dmy(past));
    await session.waitFor(
      "return document.querySelector('.onboarding .error-text')?.textContent === 'The race day is in the past: pick a day from today on, or clear it to skip.'",
      'the past race day refused',
    );
    assert.equal(await buttonEnabled(session, 'Next'), false);
    assert.ok(await session.execute(activeStep('Your goal')), 'still on the goal step');
    assert.deepEqual((await ok(session, 'get_plan')).races, []);

    const raceDay = addDays(today, 20 * 7);
    await typeDate(session, 'Race day', dmy(raceDay));
    await clickButton(session, 'Next');
    await session.waitFor(activeStep('Your fitness'), 'the fitness step');
    await eventually(async () =>
      assert.deepEqual((await ok(session, 'get_plan')).races.map((race) => [race.name, race.date]), [['Harbour Marathon', raceDay]]),
    );

    await typeInto(session, await findByLabel(session, 'Time'), '20:00');
    await expectField(session, 'Result date', dmy(today), false);
    await typeDate(session, 'Result date', dmy(addDays(today, 1)));
    await expectField(session, 'Result date', dmy(addDays(today, 1)), true);
    assert.equal(await errorLine(), "Result date can't be later than today.");
    assert.equal(await buttonEnabled(session, 'Next'), false);
    await typeDate(session, 'Result date', '');
    assert.equal(await errorLine(), 'Result date is required.');
    const resultDay = addDays(today, -12);
    await typeDate(session, 'Result date', dmy(resultDay));
    await clickButton(session, 'Next');
    await session.waitFor(activeStep('Heart rate & routine'), 'the routine step');
    await eventually(async () => assert.equal((await ok(session, 'get_settings')).ref_date, resultDay));

    await clickButton(session, 'Next');
    await session.waitFor(activeStep('Your plan'), 'the plan step');
    await clickButton(session, 'My coach will send me a plan');
    await session.waitFor("return document.querySelector('.topbar h1')?.textContent === 'Where I stand'", 'Where I stand', 20000);
  });

  it('a fitness test takes its date only once it reads as a day up to today', async () => {
    // "Where I stand" shows its cards once there is an activity.
    const day10 = addDays(today, -10);
    await importActivities(session, [activityRow({ id: 'run-dates', start_local: `${day10}T07:00:00`, distance_m: 10000, moving_time_s: 3000, elapsed_time_s: 3050 })]);
    await reloadPage(session);
    await session.waitFor("return !!document.querySelector('.test-entry')", 'the test form', 20000);
    await typeInto(session, await findByLabel(session, 'Distance (km)'), '7.67');
    await typeDate(session, 'Test date', '29/02/2025');
    await expectField(session, 'Test date', '29/02/2025', true);
    await expectText(session, 'Test date: type a real day as dd/mm/yyyy.');
    assert.equal(await buttonEnabled(session, 'Save test'), false);

    await typeDate(session, 'Test date', dmy(addDays(today, 2)));
    await expectText(session, "Test date can't be later than today.");
    assert.equal(await buttonEnabled(session, 'Save test'), false);

    // A two-digit year is a day once the field is left: then written in full.
    const day = addDays(today, -3);
    await typeDate(session, 'Test date', `${day.slice(8, 10)}/${day.slice(5, 7)}/${day.slice(2, 4)}`, { leave: true });
    await expectField(session, 'Test date', dmy(day), false);
    await clickButton(session, 'Save test');
    await eventually(async () => assert.deepEqual((await ok(session, 'list_fitness_tests')).map((test) => test.date), [day]));
  });

  it('the race form names an impossible date, asks for an emptied one and stores only a shown one', async () => {
    await show(session, 'Macro plan');
    await clickButton(session, 'Add race');
    await typeInto(session, await findByLabel(session, 'Name'), 'Lakeside 10K');
    await typeDate(session, 'Race date', '31/04/2027');
    await expectField(session, 'Race date', '31/04/2027', true);
    await expectText(session, 'Date: type a real day as dd/mm/yyyy.');
    assert.equal(await buttonEnabled(session, 'Save race'), false);

    const day = addDays(today, 9 * 7);
    await typeDate(session, 'Race date', dmy(day));
    await expectField(session, 'Race date', dmy(day), false);
    await clickButton(session, 'Save race');
    await eventually(async () => assert.ok((await ok(session, 'get_plan')).races.some((race) => race.name === 'Lakeside 10K' && race.date === day)));

    const row = await session.execute("return [...document.querySelectorAll('.races-card tr')].find((r) => r.textContent.includes('Lakeside 10K')) ?? null");
    await click(session, await session.execute("return [...arguments[0].querySelectorAll('button')].find((b) => b.textContent === 'Edit')", row));
    await typeDate(session, 'Race date', '');
    await expectText(session, 'Date is required.');
    assert.equal(await buttonEnabled(session, 'Save race'), false);
    await clickButton(session, 'Cancel', "document.querySelector('.race-form')");
    assert.ok((await ok(session, 'get_plan')).races.some((race) => race.name === 'Lakeside 10K' && race.date === day), 'the stored date kept');

    // A two-digit year still being typed: one press on "Save race" leaves the field, which makes it the
    // day, and saves it.
    await clickButton(session, 'Add race');
    await typeInto(session, await findByLabel(session, 'Name'), 'Hill 5K');
    const hillDay = addDays(today, 12 * 7);
    await typeDate(session, 'Race date', `${hillDay.slice(8, 10)}/${hillDay.slice(5, 7)}/${hillDay.slice(2, 4)}`);
    await click(session, await buttonByText(session, 'Save race'));
    await eventually(async () => assert.ok((await ok(session, 'get_plan')).races.some((race) => race.name === 'Hill 5K' && race.date === hillDay)));
  });

  it('the goal form asks for a real "by" date', async () => {
    await clickButton(session, 'Add goal');
    await choose(session, '.goal-form', 'Type', 'Long-term target');
    await typeInto(session, await findByLabel(session, 'Label'), 'Sub-3:30 marathon');
    await choose(session, '.goal-form', 'Distance', 'Marathon');
    await typeInto(session, await findByLabel(session, 'Target time'), '3:30:00');
    await typeDate(session, 'Goal date', '31/06/2028');
    await expectText(session, "The 'by' date: type a real day as dd/mm/yyyy.");
    assert.equal(await buttonEnabled(session, 'Save goal'), false);
    const byDate = addDays(today, 400);
    await typeDate(session, 'Goal date', dmy(byDate));
    await clickButton(session, 'Save goal');
    await eventually(async () => assert.deepEqual((await ok(session, 'get_plan')).goals.map((goal) => goal.byDate), [byDate]));
  });

  it('the block editor and the plan library keep the typed day and take its week', async () => {
    const block = {
      id: 'base-dates', lane: 'run', kind: 'base', name: 'Aerobic base', startWeek: mondayOf(addDays(today, 28)), weeks: 6,
      startKm: 40, peakKm: 50, cutbackEvery: null, cutbackFactor: 0.8, overrides: {},
    };
    await ok(session, 'upsert_block', { block });
    await reloadPage(session);
    await show(session, 'Macro plan');
    await openFirstBlock(session);

    await typeDate(session, 'Block start week', '29/02/2025');
    await expectText(session, 'Starts (week of): type a real day as dd/mm/yyyy.');
    assert.equal(await buttonEnabled(session, 'Save', "document.querySelector('.block-editor')"), false);
    const day = wednesdayIn(6);
    await typeDate(session, 'Block start week', dmy(day));
    await expectField(session, 'Block start week', dmy(day), false);
    await clickButton(session, 'Save', "document.querySelector('.block-editor')");
    await eventually(async () => assert.equal((await ok(session, 'get_plan')).blocks.find((b) => b.id === 'base-dates')?.startWeek, mondayOf(day)));

    await clickButton(session, 'Plan library');
    await clickButton(session, 'Start on a week');
    await typeDate(session, 'Plan start week', '31/09/2027');
    await expectText(session, 'Starts (week of): type a real day as dd/mm/yyyy.');
    assert.equal(await buttonEnabled(session, 'Apply to timeline'), false);
    const start = wednesdayIn(30);
    await typeDate(session, 'Plan start week', dmy(start));
    await expectField(session, 'Plan start week', dmy(start), false);
    await session.waitFor(
      `return document.querySelector('.banner-preview')?.textContent.includes(${JSON.stringify(`starting ${weekOf(mondayOf(start)).slice(8)}`)})`,
      'the preview from the typed week',
    );
    await clickButton(session, 'Cancel', "document.querySelector('.plan-library')");
  });

  it('a commute exception takes the Monday of a real day only', async () => {
    await clickButton(session, 'Add a bike commute');
    await typeDate(session, 'Exception week', '29/02/2025');
    await expectText(session, 'Week: type a real day as dd/mm/yyyy.');
    assert.equal(await buttonEnabled(session, 'Add', "document.querySelector('.commute-card')"), false);
    const day = wednesdayIn(3);
    await typeDate(session, 'Exception week', dmy(day));
    await clickButton(session, 'Add', "document.querySelector('.commute-card')");
    await eventually(async () => assert.deepEqual(Object.keys((await ok(session, 'get_plan')).commute.exceptions), [mondayOf(day)]));
  });

  it('opens a narrow window’s calendar at the bottom of the view whole, with the month named', async () => {
    await resizeWindow(session, 880);
    try {
      const field = await findByLabel(session, 'Exception week');
      await session.execute('arguments[0].scrollIntoView({ block: "end" })', field);
      await click(session, await session.execute("return document.querySelector('.commute-card button[aria-label=\"Open calendar\"]')"));
      await session.waitFor("return !!document.querySelector('.calendar-popup')", 'the calendar');
      const seen = await session.execute(`
        const popup = document.querySelector('.calendar-popup').getBoundingClientRect();
        const width = (label) => document.querySelector('.calendar-popup select[aria-label="' + label + '"]').getBoundingClientRect().width;
        return { bottom: popup.bottom, windowHeight: innerHeight, month: width('Month'), year: width('Year') };`);
      assert.ok(seen.bottom <= seen.windowHeight, `the calendar ends at ${seen.bottom} px, in a window ${seen.windowHeight} px high`);
      // "December" needs some 90 px with the box's arrow; squeezed, the box showed the arrow alone.
      assert.ok(seen.month >= seen.year && seen.month >= 80, `the month box is ${seen.month} px wide, the year box ${seen.year} px`);
      await press(session, 'Escape');
    } finally {
      await resizeWindow(session, 1280);
    }
  });

  it('the share card keeps the typed weeks and will not save without real days', async () => {
    await clickButton(session, 'Share');
    await clickButton(session, 'From my plan');
    const from = wednesdayIn(5);
    await typeDate(session, 'From', dmy(from));
    await expectField(session, 'From', dmy(from), false);
    await typeDate(session, 'To', '29/02/2025');
    await expectField(session, 'To', '29/02/2025', true);
    await expectText(session, 'The “To” week: type a real day as dd/mm/yyyy.');
    assert.equal(await buttonEnabled(session, 'Save the plan file…'), false);
    await typeDate(session, 'To', dmy(wednesdayIn(20)));
    assert.equal(await buttonEnabled(session, 'Save the plan file…'), true);
    await expectField(session, 'From', dmy(from), false);

    await clickButton(session, 'For an athlete, from the library');
    await typeDate(session, 'Race day', '30/02/2027');
    await expectText(session, "Give the athlete's race a name and a date.");
    assert.equal(await buttonEnabled(session, 'Save the plan file…'), false);
    await clickButton(session, 'Close', "document.querySelector('.share-panel')");
  });

  it('"Go to week" moves to the week of the day typed once its year is whole, and keeps the text', async () => {
    await show(session, 'Week');
    // Every week the view shows on the way is written down.
    await session.execute(`
      window.__weeksShown = [];
      const note = () => {
        const label = document.querySelector('.week-tiles .tile-label')?.textContent;
        if (label && window.__weeksShown.at(-1) !== label) window.__weeksShown.push(label);
      };
      note();
      new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true });`);
    const day = wednesdayIn(40);
    await typeDate(session, 'Go to week', dmy(day));
    await session.waitFor(`return document.querySelector('.week-tiles .tile-label')?.textContent === ${JSON.stringify(weekOf(mondayOf(day)))}`, 'the typed week');
    await expectField(session, 'Go to week', dmy(day), false);
    const shown = await session.execute('return window.__weeksShown');
    assert.deepEqual(shown.slice(1), [weekOf(mondayOf(day))], `the weeks shown: ${shown.join(', ')}`);

    await typeDate(session, 'Go to week', '29/02/2025');
    await expectField(session, 'Go to week', '29/02/2025', true);
    assert.equal(await session.execute("return document.querySelector('.week-tiles .tile-label')?.textContent"), weekOf(mondayOf(day)));
    assert.ok(!(await hasText(session, weekOf('2020-02-24'))), 'never the week of a two-digit year');
    await findByText(session, weekOf(mondayOf(day)));
  });
});
