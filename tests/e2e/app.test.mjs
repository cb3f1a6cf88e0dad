// The page's root in the real program: on a fresh data directory it loads the empty store through the
// real bridge, shows the loading text and then the first-run setup; the sidebar switches views with real
// clicks; activities imported as a snapshot show under "Where I stand", also in a later session.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, importActivities, removeDataHome, startOn } from './data.mjs';
import { click, findByText, reloadPage, screenshotOnFailure } from './page.mjs';
import { Session } from './webdriver.mjs';

const headingTimeline = new URL('./headingTimeline.js', import.meta.url).pathname;

const heading = (session) => session.execute("return document.querySelector('.topbar h1')?.textContent");
const headingIs = (text) => `return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(text)}`;

async function show(session, label) {
  await click(session, await findByText(session, label));
  await session.waitFor(headingIs(label), `the ${label} view`);
}

describe('the page root', () => {
  let session;

  before(async () => {
    session = await Session.start({ env: { PACELOOM_E2E_DOCUMENT_START_SCRIPT: headingTimeline } });
  });

  after(async () => {
    await session?.quit();
  });

  afterEach(screenshotOnFailure(() => session));

  it('shows the loading text and then the first-run setup on an empty store, in the dark theme', async () => {
    await session.waitFor(headingIs('Setup'), 'the first-run setup');
    const timeline = await session.execute('return window.__headingTimeline');
    const loading = timeline.findIndex((moment) => moment.loading);
    const setup = timeline.findIndex((moment) => moment.heading === 'Setup' && !moment.loading);
    assert.ok(loading >= 0 && loading < setup, JSON.stringify(timeline));
    const labels = await session.execute("return [...document.querySelectorAll('.sidebar .nav')].map((b) => b.textContent)");
    assert.deepEqual(labels, ['Where I stand', 'Macro plan', 'Season', 'Week', 'Methods', 'Settings']);
    assert.equal(await session.execute("return document.querySelector('.sidebar-foot').textContent.trim()"), 'Offline · data stays on this machine');
    assert.equal(await session.execute("return document.documentElement.getAttribute('data-theme')"), 'dark');
    assert.equal(await session.execute("return document.documentElement.getAttribute('style') ?? ''"), '');
  });

  it('leaves the setup for "Where I stand" with nothing to undo', async () => {
    assert.equal(await session.execute("return document.querySelector('.topbar button')"), null);
    await show(session, 'Where I stand');
    await findByText(session, 'No activities yet');
    const undo = await findByText(session, 'Undo');
    assert.deepEqual(await session.execute('return [arguments[0].disabled, arguments[0].title]', undo), [true, 'Nothing to undo']);
    assert.equal(await session.execute("return document.documentElement.getAttribute('data-theme')"), 'dark');
  });

  it('switches views from the sidebar', async () => {
    for (const label of ['Week', 'Methods', 'Settings', 'Macro plan', 'Season']) {
      await show(session, label);
      assert.equal(await session.execute("return document.querySelector('.nav.active').textContent"), label);
    }
  });

  it('shows imported activities after a reload, in the light theme it is set to', async () => {
    await importActivities(session, [
      activityRow({ start_local: '2025-03-03T07:00:00' }),
      activityRow({ start_local: '2025-03-10T07:00:00' }),
      activityRow({ start_local: '2025-03-17T07:00:00' }),
    ]);
    await callFromPage(session, 'set_setting', { key: 'onboarded', value: '1' });
    await callFromPage(session, 'set_setting', { key: 'theme', value: 'light' });
    await reloadPage(session);
    await findByText(session, '3 activities from 3 Mar 2025 to 17 Mar 2025', { timeoutMs: 15000 });
    assert.equal(await heading(session), 'Where I stand');
    assert.equal(await session.execute("return document.documentElement.getAttribute('data-theme')"), 'light');
  });
});

describe('a snapshot import through the page', () => {
  let dataHome;
  let session;
  let snapshot;

  before(async () => {
    dataHome = await createDataHome();
    snapshot = join(dataHome, 'snapshot.jsonl');
    const rows = ['2025-03-03', '2025-03-10', '2025-03-17'].map((day) => activityRow({ start_local: `${day}T07:00:00` }));
    await writeFile(snapshot, rows.map((row) => `${JSON.stringify(row)}\n`).join(''));
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('imports the chosen file from the empty state and shows the activities', async () => {
    session = await startOn(dataHome, { env: { PACELOOM_E2E_DIALOG_ANSWERS: JSON.stringify([snapshot]) } });
    await session.waitFor(headingIs('Setup'), 'the first-run setup');
    await show(session, 'Where I stand');
    await click(session, await findByText(session, 'Import a Strava snapshot'));
    await findByText(session, 'Imported 3 activities: 3 new, 0 updated. 3 in total.', { timeoutMs: 15000 });
    await findByText(session, '3 activities from 3 Mar 2025 to 17 Mar 2025', { timeoutMs: 15000 });
  });

  it('keeps them for the next session on the same data folder', async () => {
    await session.quit();
    session = await startOn(dataHome);
    await session.waitFor(headingIs('Setup'), 'the first-run setup');
    await show(session, 'Where I stand');
    await findByText(session, '3 activities from 3 Mar 2025 to 17 Mar 2025', { timeoutMs: 15000 });
  });
});
