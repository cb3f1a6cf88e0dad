// The first screen kept for the next start: a start on an unchanged store paints it at once, then hands over
// to the page, which answers; any write in between drops it.
import assert from 'node:assert/strict';
import { access } from 'node:fs/promises';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, importActivities, keptFirstScreenPath, removeDataHome, startOn } from './data.mjs';
import { eventually, pointerPress, reloadPage, screenshotOnFailure } from './page.mjs';

const watch = new URL('./keptScreenWatch.js', import.meta.url).pathname;
const topBar = (session) => session.execute("return document.querySelector('#root .topbar')?.textContent ?? ''");
const kept = (session) => session.execute('return window.__keptScreen');
const showsTwoRuns = (session) =>
  session.waitFor("return /2 activities from/.test(document.querySelector('#root .topbar')?.textContent)", 'the runs', 15_000);

describe('the first screen kept for the next start', () => {
  let dataHome;
  let session;
  before(async () => {
    dataHome = await createDataHome();
  });
  after(() => removeDataHome(dataHome));
  afterEach(screenshotOnFailure(() => session));
  afterEach(async () => {
    await session?.quit();
    session = undefined;
  });

  const start = () => startOn(dataHome, { env: { PACELOOM_E2E_DOCUMENT_START_SCRIPT: watch } });

  it('is kept once the first screen with the data has settled', async () => {
    session = await start();
    await callFromPage(session, 'set_setting', { key: 'onboarded', value: '1' });
    await callFromPage(session, 'set_setting', { key: 'theme', value: 'light' });
    await importActivities(session, [activityRow({ start_local: '2025-03-03T07:00:00' }), activityRow({ start_local: '2025-03-05T07:00:00' })]);
    await reloadPage(session);
    await showsTwoRuns(session);
    await eventually(() => access(keptFirstScreenPath(dataHome)), 10_000);
  });

  it('shows the data at once on the next start, then the page’s own screen, which answers', async () => {
    session = await start();
    await session.waitFor('return window.__keptScreen.left', 'the kept screen to leave', 15_000);
    const { shown, theme } = await kept(session);
    assert.match(shown, /2 activities from/);
    assert.equal(theme, 'light');
    assert.equal(shown, await topBar(session));
    assert.equal(await session.execute("return document.querySelectorAll('body > [aria-busy]').length"), 0);
    await pointerPress(session, 'Season');
    await session.waitFor("return document.querySelector('#root .topbar h1')?.textContent === 'Season'", 'Season');
  });

  it('is not shown after a write, and the data are', async () => {
    session = await start();
    await showsTwoRuns(session);
    await callFromPage(session, 'set_setting', { key: 'theme', value: 'dark' });
    await session.quit();

    session = await start();
    await showsTwoRuns(session);
    assert.equal((await kept(session)).shown, null);
    await session.waitFor("return document.documentElement.getAttribute('data-theme') === 'dark'", 'the dark theme');
  });
});
