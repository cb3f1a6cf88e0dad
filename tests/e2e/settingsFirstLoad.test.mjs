// Settings opened while the first load is still running, in the real program: a script at the start of
// each document holds the page's first activity list back until the test lets it through, as a large
// store on a slow disk would. The cards that show stored settings wait for them; once they arrive, one
// field typed at a person's pace and saved changes that setting alone, and every other stays as stored.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createDataHome, removeDataHome, startOn } from './data.mjs';
import { click, eventually, findByLabel, findByText, hasText, reloadPage, screenshotForReview, screenshotOnFailure } from './page.mjs';
import { backspace, end, typeKeyByKey } from './typing.mjs';

// Armed by the flag in local storage, so that only the document the test reloads into is held.
const holdFirstLoad = `(() => {
  if (localStorage.getItem('e2e.holdFirstLoad') !== '1') return;
  localStorage.removeItem('e2e.holdFirstLoad');
  const realFetch = window.fetch.bind(window);
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  window.__releaseFirstLoad = () => release();
  let held = false;
  window.fetch = (input, init) => {
    if (!held && String(input) === 'ipc://localhost/list_activities') {
      held = true;
      return released.then(() => realFetch(input, init));
    }
    return realFetch(input, init);
  };
})();`;

const stored = {
  onboarded: '1',
  hr_max: '188',
  ref_distance: '10K',
  ref_time_s: '2520',
  ref_date: '2026-11-01',
  shape_factor: '0.95',
  gym_per_week: '1',
  theme: 'light',
  update_check_on_start: '0',
  support_button: '0',
};

async function storedSettings(session) {
  const answer = await callFromPage(session, 'get_settings');
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body);
}

const valueOf = (session, element) => session.execute('return arguments[0].value', element);

describe('Settings during a slow first load', () => {
  let session;
  let dataHome;
  let script;

  before(async () => {
    dataHome = await createDataHome();
    script = `${dataHome}-hold-first-load.js`;
    await writeFile(script, holdFirstLoad);
    session = await startOn(dataHome, { env: { PACELOOM_E2E_DOCUMENT_START_SCRIPT: script } });
    for (const [key, value] of Object.entries(stored)) {
      const answer = await callFromPage(session, 'set_setting', { key, value });
      assert.equal(answer.status, 200, answer.body);
    }
  });

  after(async () => {
    await session?.quit();
    if (dataHome) {
      await removeDataHome(dataHome);
      await removeDataHome(script);
    }
  });

  afterEach(screenshotOnFailure(() => session));

  it('shows no stored value before it arrives, then saves the one field typed and nothing else', async () => {
    await session.execute("localStorage.setItem('e2e.holdFirstLoad', '1')");
    await reloadPage(session);
    await findByText(session, 'Loading your training…');
    await click(session, await findByText(session, 'Settings'));
    await findByText(session, 'Athlete');
    assert.ok(await hasText(session, 'Loading your settings…'));
    const fieldsShown = await session.execute(
      `return document.querySelectorAll('.athlete-card input, .athlete-card select, [role=group][aria-label=Theme]').length`,
    );
    assert.equal(fieldsShown, 0, 'a field of stored settings was shown before they arrived');
    assert.equal(await hasText(session, 'Check for updates when Paceloom starts'), false);
    assert.equal(await hasText(session, 'Show the Support button in the corner'), false);
    await screenshotForReview(session, 'settings-during-first-load');

    await session.execute('window.__releaseFirstLoad()');
    const maxHr = await findByLabel(session, 'Max heart rate (bpm)', { timeoutMs: 15000 });
    await eventually(async () => assert.equal(await valueOf(session, maxHr), '188'));
    assert.equal(await valueOf(session, await findByLabel(session, 'Reference distance')), '10K');
    assert.equal(await valueOf(session, await findByLabel(session, 'Reference time')), '42:00');

    await typeKeyByKey(session, maxHr, `${end}${backspace}${backspace}${backspace}186`);
    assert.equal(await valueOf(session, maxHr), '186');
    await click(session, await findByText(session, 'Save'));
    await findByText(session, 'Saved.');

    const after = await storedSettings(session);
    for (const [key, value] of Object.entries(stored)) assert.equal(after[key], key === 'hr_max' ? '186' : value, key);
  });

  it('refuses a maximum heart rate that is not a number at the field and writes nothing', async () => {
    const maxHr = await findByLabel(session, 'Max heart rate (bpm)');
    await typeKeyByKey(session, maxHr, `${end}${backspace}${backspace}${backspace}abc`);
    await findByText(session, 'Max heart rate should be a whole number from 140 to 230, or empty.');
    assert.equal(await session.execute("return [...document.querySelectorAll('.athlete-card button.primary')].at(-1).disabled"), true);
    assert.equal((await storedSettings(session)).hr_max, '186');
  });
});
