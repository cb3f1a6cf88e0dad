// The typed fields in the real program, typed key by key as a person types and pressed with a real
// pointer: the setup's max heart rate, the Season ledger's week km and the step editor's repeat count and
// amount keep every text as typed; a text that is no number within the field's bound is refused at the
// field with the bound's message and writes nothing; an accepted text is stored as shown, read back from
// the store with the sqlite3 tool. Ctrl+Z in a field takes back the field's own typing.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, databasePath, importActivities, removeDataHome, selectRows, startOn } from './data.mjs';
import { addDays, monthNames, thisMonday, today } from './dates.mjs';
import { buttonEnabled, click, clickAtRest, clickButton, eventually, findByLabel, findByText, pointerPress, press, reloadPage, screenshotOnFailure, scrollToCentre } from './page.mjs';
import { typeKeyByKey } from './typing.mjs';

/** Rows of a query on the program's store, read with the sqlite3 tool beside the running program. */
function storeRows(dataHome, sql) {
  return selectRows(databasePath(dataHome), sql);
}

const weekFrom = (n) => addDays(thisMonday, 7 * n);
const dayMonth = (iso) => `${Number(iso.slice(8, 10))} ${monthNames[Number(iso.slice(5, 7)) - 1]}`;

// Base from six weeks ago (ledger weeks 1 to 8), then a build of eight weeks (9 to 16) towards a marathon.
const blocks = [
  { id: 'tf-base', kind: 'base', name: 'Marathon · Base', startWeek: weekFrom(-6), weeks: 8, startKm: 45, peakKm: 60, cutbackEvery: 4, focus: { distance: 'marathon', phase: 'base' } },
  { id: 'tf-build', kind: 'build', name: 'Marathon · Build', startWeek: weekFrom(2), weeks: 8, startKm: 60, peakKm: 80, cutbackEvery: null, focus: { distance: 'marathon', stage: 'specific', phase: 'specific' } },
].map((block) => ({ lane: 'run', cutbackFactor: 0.8, overrides: {}, ...block }));
const race = { id: 'tf-race', name: 'Harbour Marathon', date: addDays(weekFrom(10), 6), lane: 'run', distanceM: 42195, priority: 'A' };

/** Empties the field, then types `text` into it key by key (a pointer click into it first). */
async function retype(session, field, text) {
  await scrollToCentre(session, field);
  await click(session, field);
  await press(session, 'Control+a', 'Backspace');
  if (text !== '') await typeKeyByKey(session, field, text);
}

const valueOf = (session, field) => session.execute('return arguments[0].value', field);

/** The field keeps `text`, is marked refused and is described first by `message`. */
async function refusedAtField(session, field, text, message) {
  assert.equal(await valueOf(session, field), text, 'the field keeps the text as typed');
  await eventually(async () =>
    assert.deepEqual(
      await session.execute(
        "const field = arguments[0]; return [field.getAttribute('aria-invalid'), document.getElementById((field.getAttribute('aria-describedby') ?? '').split(' ')[0])?.textContent];",
        field,
      ),
      ['true', message],
    ),
  );
}

describe('typed fields, key by key', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    const stored = await callFromPage(session, 'set_setting', { key: 'hr_max', value: '178' });
    assert.equal(stored.status, 200, stored.body);
    await reloadPage(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  const hrMaxStored = async () => (await storeRows(dataHome, "SELECT value FROM setting WHERE key = 'hr_max'"))[0]?.value;
  const activeStep = (name) => `return document.querySelector('.onboarding-steps .active')?.textContent === ${JSON.stringify(name)}`;

  it('the setup’s max heart rate: "1e9" is refused and writes nothing; emptied, with none measured, it clears the stored one', async () => {
    await session.waitFor("return document.querySelector('.topbar h1')?.textContent === 'Setup'", 'the setup', 20000);
    await pointerPress(session, 'Next');
    await session.waitFor(activeStep('Your goal'), 'the goal step');
    await pointerPress(session, 'Next');
    await session.waitFor(activeStep('Your fitness'), 'the fitness step');
    await pointerPress(session, "I don't have one");
    await pointerPress(session, 'Next');
    await session.waitFor(activeStep('Heart rate & routine'), 'the routine step');

    const field = await findByLabel(session, 'Max heart rate (optional)');
    assert.equal(await valueOf(session, field), '178');
    await retype(session, field, '1e9');
    await refusedAtField(session, field, '1e9', 'Max heart rate should be a whole number from 140 to 230, or empty.');
    await pointerPress(session, 'Next');
    await session.waitFor("return document.querySelector('.onboarding .error-text')?.textContent === 'Max heart rate should be a whole number from 140 to 230, or empty.'", 'the refusal');
    assert.ok(await session.execute(activeStep('Heart rate & routine')), 'the step stays');
    assert.equal(await hrMaxStored(), '178');

    // Ctrl+Z in the field takes back its own typing (the emptying and "1e9", one edit to WebKit), and
    // Ctrl+Shift+Z brings it back; the store and the page's changes are left alone.
    await click(session, field);
    await press(session, 'Control+z');
    assert.equal(await valueOf(session, field), '178');
    await eventually(async () => assert.notEqual(await session.execute("return arguments[0].getAttribute('aria-invalid')", field), 'true'));
    await press(session, 'Control+Shift+z');
    assert.equal(await valueOf(session, field), '1e9');
    // In the commute field, with nothing typed there, Ctrl+Z takes nothing back from the field above.
    const commute = await findByLabel(session, 'Bike commute, km per week');
    const commuteText = await valueOf(session, commute);
    await click(session, commute);
    await press(session, 'Control+z');
    assert.deepEqual([await valueOf(session, field), await valueOf(session, commute)], ['1e9', commuteText]);
    assert.equal(await session.execute('return document.activeElement === arguments[0]', commute), true, 'the focus stays in the commute field');
    assert.equal(await hrMaxStored(), '178');

    await retype(session, field, '');
    await pointerPress(session, 'Next');
    await session.waitFor(activeStep('Your plan'), 'the plan step');
    await eventually(async () => assert.equal(await hrMaxStored(), ''));
    await pointerPress(session, 'Finish');
    await session.waitFor("return document.querySelector('.topbar h1')?.textContent === 'Where I stand'", 'Where I stand', 20000);
  });

  describe('with a plan', () => {
    before(async () => {
      const runs = [];
      for (let ago = 42; ago >= 1; ago -= 2) {
        const date = addDays(today, -ago);
        runs.push(activityRow({ id: `tf-${date}`, start_local: `${date}T07:00:00`, distance_m: 12_000, moving_time_s: 3900, elapsed_time_s: 4000 }));
      }
      await importActivities(session, runs);
      for (const [command, args] of [['upsert_race', { race }], ...blocks.map((block) => ['upsert_block', { block }])]) {
        const answer = await callFromPage(session, command, args);
        assert.equal(answer.status, 200, answer.body);
      }
      await reloadPage(session);
    });

    const buildOverrides = async () => JSON.parse((await storeRows(dataHome, "SELECT overrides_json FROM block WHERE id = 'tf-build'"))[0].overrides_json);

    it('the Season ledger keeps "12.5", "7x2" and "99999" as typed, refuses them and stores nothing; "140" is stored as 140', async () => {
      await session.waitFor("return [...document.querySelectorAll('.sidebar .nav')].some((b) => b.textContent === 'Season')", 'the sidebar', 20000);
      await click(session, await session.execute("return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === 'Season')"));
      await session.waitFor("return document.querySelector('table.ledger') !== null", 'the week ledger', 30000);
      const showEvery = await findByText(session, 'Show every week');
      await scrollToCentre(session, showEvery);
      await click(session, showEvery);

      const field = await findByLabel(session, 'Week 11 km (up and down arrows: ±1)');
      for (const text of ['12.5', '7x2', '99999']) {
        await retype(session, field, text);
        await press(session, 'Tab');
        await refusedAtField(session, field, text, 'Week km must be a whole number from 0 to 250.');
        assert.deepEqual(await buildOverrides(), {}, `nothing stored for "${text}"`);
      }
      await retype(session, field, '140');
      await press(session, 'Enter');
      await eventually(async () => assert.deepEqual(await buildOverrides(), { 2: 140 }));
      await eventually(async () => assert.equal(await valueOf(session, field), '140'));
      assert.equal(await session.execute("return arguments[0].getAttribute('aria-invalid')", field), null);
    });

    it('the step editor refuses a repeat count of "140" or "2.5" and an amount of "99999", then stores what it shows', async () => {
      await click(session, await session.execute("return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === 'Week')"));
      await session.waitFor("return document.querySelectorAll('.session-card').length > 0", 'the week grid', 20000);
      // The build's first week has sessions with repeats.
      const buildWeek = weekFrom(2);
      for (let week = 0; week < 2; week += 1) await click(session, await findByLabel(session, 'Next week'));
      await session.waitFor(`return document.querySelector('.week-tiles .tile-label')?.textContent.includes(${JSON.stringify(dayMonth(buildWeek))})`, 'the build week', 10000);
      const card = await session.execute("return [...document.querySelectorAll('.session-card:not(.commute)')].find((c) => c.textContent.includes('×'))");
      assert.ok(card, 'a session with a repeat');
      await click(session, card);
      await session.waitFor("return !!document.querySelector('.detail-slot .edit-session')", 'the session detail');
      // The detail scrolls itself into view smoothly as it opens.
      await clickAtRest(session, await session.execute("return document.querySelector('.detail-slot .edit-session')"));
      await session.waitFor("return !!document.querySelector('.session-editor')", 'the step editor');

      const editor = "document.querySelector('.session-editor')";
      const title = () => session.execute(`return ${editor}.querySelector('input').value`);
      const titleBefore = await title();
      const count = await findByLabel(session, 'Repeat count');
      for (const text of ['140', '2.5']) {
        await retype(session, count, text);
        await refusedAtField(session, count, text, 'Repeat count must be a whole number from 1 to 99.');
        assert.equal(await title(), titleBefore, 'the title names no count the field refuses');
        assert.equal(await buttonEnabled(session, 'Save', editor), false);
        await pointerPress(session, 'Save', editor);
        assert.deepEqual(await storeRows(dataHome, `SELECT data_json FROM week_edit WHERE week_start = '${buildWeek}'`), []);
      }
      await retype(session, count, '6');
      const amount = await session.execute(`return ${editor}.querySelector('.editor-repeat input[aria-label="Amount"]')`);
      await retype(session, amount, '99999');
      await refusedAtField(session, amount, '99999', 'Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.');
      assert.ok(!(await title()).includes('99'), 'the title names no amount the field refuses');
      await pointerPress(session, 'Save', editor);
      assert.deepEqual(await storeRows(dataHome, `SELECT data_json FROM week_edit WHERE week_start = '${buildWeek}'`), []);

      await retype(session, amount, '1.2');
      await pointerPress(session, 'Save', editor);
      await eventually(async () => {
        const [row] = await storeRows(dataHome, `SELECT data_json FROM week_edit WHERE week_start = '${buildWeek}'`);
        assert.ok(row, 'the week edit is stored');
        const repeats = Object.values(JSON.parse(row.data_json).sessions)
          .flatMap((edit) => edit.workout?.steps ?? [])
          .filter((step) => step.kind === 'repeat');
        assert.equal(repeats[0]?.times, 6);
        assert.equal(repeats[0]?.steps[0]?.distanceM, 1200);
      });
    });
  });
});
