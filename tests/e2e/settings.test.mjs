// The Settings view in the real program: a Strava export folder picked in the scripted dialog is imported
// with its FIT files, which the core keeps and hands back byte for byte, and a file that reads as nothing
// leaves the count of what is stored as it is; "Start over" deletes the store, the activity files and the
// Garmin key, restarts the program, and the next session opens on the first-run setup.
import assert from 'node:assert/strict';
import { mkdtemp, readdir, readFile, readlink, realpath, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createDataHome, removeDataHome, startOn } from './data.mjs';
import { click, eventually, findByText, screenshotForReview, screenshotOnFailure } from './page.mjs';
import { writeStravaExport } from './stravaExport.mjs';

const headingIs = (text) => `return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(text)}`;

async function show(session, label) {
  await click(session, await findByText(session, label));
  await session.waitFor(headingIs(label), `the ${label} view`);
}

const dataDir = (dataHome) => join(dataHome, 'app.paceloom.desktop');

/** The program's processes running on `dataHome`: those whose environment names it as XDG_DATA_HOME. */
async function programsOn(dataHome) {
  const program = await realpath(process.env.PACELOOM_PROGRAM);
  const found = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if ((await readlink(`/proc/${entry}/exe`)) !== program) continue;
      const environ = (await readFile(`/proc/${entry}/environ`, 'utf8')).split('\0');
      if (environ.includes(`XDG_DATA_HOME=${dataHome}`)) found.push(Number(entry));
    } catch {
      // ended while we looked, or not ours to read
    }
  }
  return found;
}

async function exists(path) {
  return readdir(path).then(
    () => true,
    () => false,
  );
}

/** The stored activity file's bytes, read through the page's bridge. */
function readActivityFile(session, id) {
  return session.executeAsync(
    `const response = await fetch('ipc://localhost/read_activity_file', {
       method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ id: args[0] }) });
     return { status: response.status, bytes: Array.from(new Uint8Array(await response.arrayBuffer())) };`,
    id,
  );
}

const runs = [
  { id: '9001', start: new Date('2025-03-03T07:00:00Z'), durationS: 1800, speedMps: 3, hr: 148 },
  { id: '9002', start: new Date('2025-03-05T17:30:00Z'), durationS: 2400, speedMps: 3.3, hr: 156 },
  { id: '9003', start: new Date('2025-03-08T08:15:00Z'), durationS: 3600, speedMps: 2.9, hr: 142 },
];

describe('the Settings view', () => {
  let dataHome;
  let exportDir;
  let files;
  let unreadable;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    exportDir = await mkdtemp(join(tmpdir(), 'paceloom-export-'));
    files = await writeStravaExport(exportDir, runs);
    unreadable = join(exportDir, 'notes.fit');
    await writeFile(unreadable, Buffer.from('not a FIT file at all'));
    session = await startOn(dataHome, { env: { PACELOOM_E2E_DIALOG_ANSWERS: JSON.stringify([exportDir, [unreadable]]) } });
    // An empty data folder opens on the setup once its data is in; a sidebar click before then would be
    // taken over by it.
    await session.waitFor(headingIs('Setup'), 'the first-run setup', 20000);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
    await rm(exportDir, { recursive: true, force: true });
  });

  afterEach(screenshotOnFailure(() => session));

  it('imports a Strava export folder chosen in the dialog and keeps its activity files', async () => {
    await show(session, 'Settings');
    await click(session, await findByText(session, '…or its unzipped folder'));
    await findByText(session, '3 activities read: 3 new, 0 updated; 3 activity files kept for analysis. 3 activities in total.', {
      timeoutMs: 30000,
    });
    assert.equal((await readdir(join(dataDir(dataHome), 'activity-files'))).length, 3);
    for (const run of runs) {
      const stored = await readActivityFile(session, `strava:${run.id}`);
      assert.equal(stored.status, 200, `activity ${run.id}`);
      assert.deepEqual(stored.bytes, Array.from(files.get(run.id)), `activity ${run.id}`);
    }
  });

  it('after an import of nothing readable, still counts the activities stored', async () => {
    await click(session, await findByText(session, 'Import activity files'));
    await findByText(
      session,
      "0 activities read: 0 new, 0 updated, 1 unreadable; 0 activity files kept for analysis. 3 activities in total. Some files couldn't be read:",
      { timeoutMs: 30000 },
    );
    await findByText(session, `${unreadable}: not a FIT, GPX or TCX file`);
  });

  it('draws its cards in both themes, the Garmin card with a saved key', async () => {
    await writeFile(join(dataDir(dataHome), 'garmin_key'), 'a-test-key\n', { mode: 0o600 });
    // The Garmin card reads its status when it is shown.
    await show(session, 'Methods');
    await show(session, 'Settings');
    await findByText(session, 'Key saved (settings). Not synced yet.');
    await findByText(session, 'Activity files');
    for (const [theme, label] of [['dark', 'Dark'], ['light', 'Light']]) {
      await click(session, await findByText(session, label));
      await session.waitFor(`return document.documentElement.getAttribute('data-theme') === '${theme}'`, `the ${theme} theme`);
      await screenshotForReview(session, `settings-${theme}-top`);
      await session.execute("document.querySelector('.garmin-card').scrollIntoView()");
      await screenshotForReview(session, `settings-${theme}-garmin`);
      await session.execute('window.scrollTo(0, document.body.scrollHeight)');
      await screenshotForReview(session, `settings-${theme}-bottom`);
      await session.execute('window.scrollTo(0, 0)');
    }
  });

  it('starts over: the store, the activity files and the key are gone, and the program restarts on the setup', async () => {
    assert.match((await callFromPage(session, 'garmin_status')).body, /"hasKey":true/);
    const before = await programsOn(dataHome);
    assert.equal(before.length, 1);

    await click(session, await findByText(session, 'Start over…'));
    await session.execute("document.querySelector('.start-over').scrollIntoView({ block: 'center' })");
    await screenshotForReview(session, 'settings-start-over');
    await click(session, await findByText(session, 'Delete everything and start over'));
    await eventually(async () => {
      const restarted = await programsOn(dataHome);
      assert.ok(restarted.length === 1 && restarted[0] !== before[0], `programs on the data: ${before} then ${restarted}`);
    }, 20000);
    assert.equal(await exists(join(dataDir(dataHome), 'activity-files')), false);
    await assert.rejects(readFile(join(dataDir(dataHome), 'garmin_key')));

    // The restarted program belongs to the session's process group and ends with it.
    await session.quit();
    session = null;
    const left = await programsOn(dataHome);
    for (const pid of left) process.kill(pid, 'SIGKILL');
    assert.deepEqual(left, []);

    session = await startOn(dataHome);
    await session.waitFor(headingIs('Setup'), 'the first-run setup');
    assert.equal((await callFromPage(session, 'list_activities')).body, '[]');
    const settings = JSON.parse((await callFromPage(session, 'get_settings')).body);
    assert.equal(settings.onboarded, undefined);
    assert.equal(settings.theme, undefined);
  });
});
