// The page's root in the real program: on a fresh data directory it loads the empty store through the
// real bridge and opens the first-run setup; the sidebar switches views with real clicks; activities
// imported as a snapshot show under "Where I stand" after a reload.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, importActivities } from './data.mjs';
import { click, findByText, reloadPage, screenshotOnFailure } from './page.mjs';
import { Session } from './webdriver.mjs';

const heading = (session) => session.execute("return document.querySelector('.topbar h1')?.textContent");
const headingIs = (text) => `return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(text)}`;

async function show(session, label) {
  await click(session, await findByText(session, label));
  await session.waitFor(headingIs(label), `the ${label} view`);
}

describe('the page root', () => {
  let session;

  before(async () => {
    session = await Session.start();
  });

  after(async () => {
    await session?.quit();
  });

  afterEach(screenshotOnFailure(() => session));

  it('opens the first-run setup on an empty store, and leaves it for "Where I stand" with nothing to undo', async () => {
    await session.waitFor(headingIs('Setup'), 'the first-run setup');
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
