// A press that takes its own control away hands the focus on to the next sensible control, never to the
// page: walked by keyboard alone in the real window through the setup (Next is disabled while each step is
// written), a fitness test saved and deleted, a session deleted in its editor and the Undo that brings it
// back and empties the stack, and the week keys from a card. After every press the focus is read back.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { after, afterEach, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { createDataHome, databasePath, removeDataHome, startOn } from './data.mjs';
import { eventually, press, reloadPage, screenshotOnFailure, tabTo } from './page.mjs';
import { typeKeys } from './typing.mjs';
import { seedYear } from './yearData.mjs';

// What has the focus, as a person would name it.
const focusedScript = `
  const el = document.activeElement;
  if (!el || el === document.body) return { where: 'body' };
  return {
    tag: el.tagName.toLowerCase(),
    className: typeof el.className === 'string' ? el.className : '',
    text: el.textContent.replace(/\\s+/g, ' ').trim().slice(0, 40),
    label: el.getAttribute('aria-label') ?? el.closest('label')?.textContent.trim().slice(0, 40) ?? '',
    expanded: el.getAttribute('aria-expanded'),
    inside: ['.onboarding-nav', '.test-entry', '.tests-table', '.week-day', '.session-editor', '.topbar']
      .filter((selector) => el.closest(selector)),
  };`;

const execFileAsync = promisify(execFile);

describe('the focus handed on by keyboard alone', () => {
  let dataHome;
  let session;
  /** One value read back from the store with the sqlite3 tool. */
  const stored = async (sql) => (await execFileAsync('sqlite3', ['-readonly', databasePath(dataHome), `.timeout 10000`, sql])).stdout.trim();
  const focused = () => session.execute(focusedScript);
  /** The focus, once it has settled off the page's body (a press's work may end a moment later). */
  const focusedOff = (what) =>
    eventually(async () => {
      const now = await focused();
      assert.notEqual(now.where, 'body', `the focus fell to the page after ${what}`);
      return now;
    });

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('the setup: each Next, disabled while its step is written, hands the focus to the next step\'s main button', async () => {
    await session.waitFor("return document.querySelector('.topbar h1')?.textContent === 'Setup'", 'the setup', 15000);
    const current = () => session.execute("return document.querySelector('.onboarding-steps [aria-current=\"step\"]')?.textContent");
    await tabTo(session, '.onboarding button', { text: 'None yet' });
    await press(session, 'Enter');
    await tabTo(session, '.onboarding-nav button', { text: 'Next' });
    for (const step of ['Your goal', 'Your fitness', 'Heart rate & routine']) {
      await press(session, 'Enter');
      await eventually(async () => assert.equal(await current(), step));
      const now = await focusedOff(`Next into "${step}"`);
      assert.deepEqual([now.text, now.inside], ['Next', ['.onboarding-nav']], JSON.stringify(now));
      if (step === 'Your fitness') {
        // A result to write while Next is disabled: back to its field, typed, and on to Next again.
        await tabTo(session, '.onboarding input[placeholder="24:30"]', { back: true });
        await typeKeys(session, '22:30');
        await tabTo(session, '.onboarding-nav button', { text: 'Next' });
      }
    }
    await press(session, 'Enter');
    await eventually(async () => assert.equal(await current(), 'Your plan'));
    assert.equal((await focusedOff('Next into "Your plan"')).text, 'Finish');
    await press(session, 'Enter');
    await session.waitFor("return document.querySelector('.topbar h1')?.textContent === 'Where I stand'", 'Where I stand', 15000);
    await eventually(async () => assert.equal(await stored("SELECT value FROM setting WHERE key = 'onboarded'"), '1'));
    assert.equal(await stored("SELECT value FROM setting WHERE key = 'ref_time_s'"), '1350');
  });

  it('a fitness test saved, asked about, kept and deleted, each press handing the focus on', async () => {
    await seedYear(session);
    await reloadPage(session);
    await session.waitFor("return !!document.querySelector('.test-entry')", 'the fitness test form', 30000);
    const rows = () => session.execute("return document.querySelectorAll('.tests-table tbody tr').length");
    const before = await rows();
    await tabTo(session, '.test-entry input', { most: 400 });
    while ((await focused()).label.startsWith('Distance') === false) await press(session, 'Tab');
    await typeKeys(session, '7.7');
    await tabTo(session, '.test-entry button', { text: 'Save test' });
    await press(session, 'Enter');
    await eventually(async () => assert.equal(await rows(), before + 1));
    await eventually(async () => assert.equal(await stored('SELECT count(*) FROM fitness_test'), String(before + 1)));
    let now = await focusedOff('Save test');
    assert.deepEqual(now.inside, ['.test-entry'], JSON.stringify(now));
    assert.equal(now.tag, 'input');

    await tabTo(session, '.tests-table .test-delete');
    await press(session, 'Enter');
    now = await focusedOff('Delete');
    assert.equal(now.text, 'Keep');
    await press(session, 'Enter');
    now = await focusedOff('Keep');
    assert.match(now.className, /test-delete/);
    await press(session, 'Enter', 'Shift+Tab');
    assert.equal((await focused()).text, 'Delete');
    await press(session, 'Enter');
    await eventually(async () => assert.equal(await rows(), before));
    await eventually(async () => assert.equal(await stored('SELECT count(*) FROM fitness_test'), String(before)));
    now = await focusedOff('the confirmed Delete');
    assert.match(now.className, /test-delete/, JSON.stringify(now));
  });

  it('a session deleted in its editor, the Undo that empties the stack and the week keys from a card', async () => {
    await tabTo(session, '.sidebar .nav', { text: 'Week', back: true, most: 400 });
    await press(session, 'Enter');
    await session.waitFor("return !!document.querySelector('.week-view .session-card')", 'the Week view', 30000);
    const cards = () => session.execute("return document.querySelectorAll('.week-view .session-card').length");
    const before = await cards();
    await tabTo(session, '.session-card:not(.commute)');
    await press(session, 'Space');
    await session.waitFor("return !!document.querySelector('.detail-slot .edit-session')", 'the session detail');
    // The card says it is open; the focus went on to its detail's heading.
    assert.equal(await session.execute("return document.querySelectorAll('.session-card[aria-expanded=\"true\"]').length"), 1);
    assert.match((await focused()).className, /detail-title/);
    await tabTo(session, '.edit-session');
    await press(session, 'Enter');
    await session.waitFor("return !!document.querySelector('.session-editor')", 'the step editor');
    await tabTo(session, '.session-editor button', { text: 'Delete', back: true });
    await press(session, 'Enter');
    await eventually(async () => assert.equal(await cards(), before - 1));
    let now = await focusedOff('Delete in the editor');
    assert.deepEqual(now.inside, ['.week-day'], JSON.stringify(now));

    // The test's save and deletion and the session's deletion: the last press empties the stack.
    const undoCount = () => session.execute("return Number(/\\((\\d+)\\)/.exec(document.querySelector('.topbar button').textContent)?.[1] ?? 0)");
    await tabTo(session, '.topbar button[title^="Undo:"]', { back: true, most: 200 });
    for (let left = await undoCount(); left > 0; left -= 1) {
      await press(session, 'Enter');
      await eventually(async () => assert.equal(await undoCount(), left - 1));
      if (left > 1) assert.match((await focused()).text, /^Undo/);
    }
    await eventually(async () => assert.equal(await cards(), before));
    now = await focusedOff('the Undo that emptied the stack');
    assert.deepEqual(now.inside, ['.topbar'], JSON.stringify(now));
    assert.notEqual(now.text, 'Undo');

    await tabTo(session, '.session-card');
    const week = () => session.execute("return document.querySelector('.week-view .week-day').getAttribute('aria-label')");
    for (const key of ['ArrowRight', 'ArrowLeft', 't']) {
      const shown = await week();
      await press(session, key);
      if (key !== 't') await eventually(async () => assert.notEqual(await week(), shown));
      now = await focusedOff(key);
      assert.deepEqual(now.inside, ['.week-day'], `${key}: ${JSON.stringify(now)}`);
    }
  });
});
