// A start on a store with data: before the page's own screen the window shows the loading state (the entry
// document's, which holds nothing to press; see the asset table's test), and a press made as soon as a
// view's button is there is carried through. The program once kept a copy of its first screen in the data folder; a folder that
// still holds one starts as any other. Each file of the page is read once at start.
import assert from 'node:assert/strict';
import { readFile, rm, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { activityRow, createDataHome, databasePath, importActivities, removeDataHome, startOn } from './data.mjs';
import { pointerPress, reloadPage, screenshotOnFailure, steady } from './page.mjs';

const showsTheRuns = "return /2 activities from/.test(document.querySelector('#root .topbar')?.textContent)";

describe('a start on a store with data', () => {
  let dataHome;
  let session;
  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    await callFromPage(session, 'set_setting', { key: 'onboarded', value: '1' });
    await importActivities(session, [activityRow({ start_local: '2025-03-03T07:00:00' }), activityRow({ start_local: '2025-03-05T07:00:00' })]);
    await reloadPage(session);
    await session.waitFor(showsTheRuns, 'the runs', 15_000);
    await session.quit();
    session = undefined;
    // What an older version left in the data folder: a copy of the first screen with a press target.
    const oldCopy = { generation: 0, key: 'old', html: '<div class="app"><button>Week</button></div>' };
    await writeFile(join(databasePath(dataHome), '..', 'first-screen.json'), JSON.stringify(oldCopy));
  });
  after(() => removeDataHome(dataHome));
  afterEach(screenshotOnFailure(() => session));
  afterEach(async () => {
    await session?.quit();
    session = undefined;
  });

  for (const start of [1, 2, 3]) {
    it(`opens the Week view pressed as soon as its button is shown (start ${start})`, async () => {
      session = await startOn(dataHome);
      await pointerPress(session, 'Week', "(document.querySelector('#root .sidebar') ?? document.createElement('nav'))");
      await session.waitFor("return document.querySelector('#root .topbar h1')?.textContent === 'Week'", 'the Week heading', 15_000);
      await session.waitFor("return document.querySelector('#root .week-nav') !== null", 'the Week view', 15_000);
    });
  }

  it('reads each of its files once at start', async () => {
    const log = join(dataHome, 'asked.log');
    await rm(log, { force: true });
    session = await startOn(dataHome, { env: { PACELOOM_E2E_ASSET_LOG: log } });
    await session.waitFor(showsTheRuns, 'the runs', 15_000);
    // A second read of a file comes once the page uses what it read ahead: by the time the page has asked
    // for nothing new for a while.
    await steady(session, "() => performance.getEntriesByType('resource').length", 'the files the page reads', { frames: 30, timeoutMs: 20_000 });
    const asked = (await readFile(log, 'utf8')).trim().split('\n');
    const twice = asked.filter((path, index) => asked.indexOf(path) !== index);
    assert.ok(asked.some((path) => path.endsWith('.woff2')), `the faces are among ${asked.join(', ')}`);
    assert.deepEqual(twice, []);
  });
});
