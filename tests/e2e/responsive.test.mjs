// The window keeps answering while long work or someone else's lock holds a command: no command runs on the
// main thread, so a small call made meanwhile still comes back at once. The one time bound of these tests
// (a second, measured inside the page) is what a person notices as a frozen window; it is kept generous.
import assert from 'node:assert/strict';
import { once } from 'node:events';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { startFromPage } from './bridge.mjs';
import { databasePath } from './data.mjs';
import { endGroup, spawnGroup } from './processes.mjs';
import { Session } from './webdriver.mjs';

const quickMs = 1000;

/** Calls a command inside the page and measures it there, free of the driver's own round trips. */
function timedCall(session, command, args = {}) {
  return session.executeAsync(
    `const begin = performance.now();
     const response = await fetch('ipc://localhost/' + args[0], {
       method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(args[1]) });
     const body = await response.text();
     return { ms: performance.now() - begin, status: response.status, body };`,
    command,
    args,
  );
}

/** A snapshot of `count` valid rows: seconds of reading and parsing before the first row is stored. */
function snapshotLines(count) {
  const lines = [];
  for (let i = 0; i < count; i++) {
    lines.push(
      JSON.stringify({
        id: `strava:${i}`,
        start_local: '2024-05-01T07:30:00',
        sport_type: 'Run',
        name: `Morning run number ${i} along the river and back over the bridge`,
        distance_m: 10000 + (i % 1000),
        moving_time_s: 3000,
        elapsed_time_s: 3100,
        tags: ['long', 'river'],
      }),
    );
  }
  return lines.join('\n') + '\n';
}

describe('a responsive window', () => {
  let session;
  let folder;

  before(async () => {
    folder = await mkdtemp(join(tmpdir(), 'paceloom-responsive-'));
    session = await Session.start();
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
  });
  after(async () => {
    await session?.quit();
    await rm(folder, { recursive: true, force: true });
  });
  afterEach(async (t) => {
    if (t.passed === false || t.error) t.diagnostic(`screenshot: ${await session.screenshot(t.name)}`);
  });

  it('answers a small command while a long snapshot import runs', async (t) => {
    const count = 300000;
    const snapshot = join(folder, 'snapshot.jsonl');
    await writeFile(snapshot, snapshotLines(count));
    await startFromPage(session, 'snapshot', 'import_strava_snapshot', { path: snapshot });

    const settings = await timedCall(session, 'get_settings');
    const importDone = await session.execute('return Boolean(window.__answers && window.__answers.snapshot)');
    assert.equal(settings.status, 200, settings.body);
    assert.equal(typeof JSON.parse(settings.body), 'object');
    assert.equal(importDone, false, 'the import was still running when the small command answered');
    assert.ok(settings.ms < quickMs, `get_settings took ${Math.round(settings.ms)} ms during the import`);
    t.diagnostic(`get_settings answered in ${Math.round(settings.ms)} ms during the import`);

    const answer = await session.waitFor('return window.__answers.snapshot', 'the import to finish', 120000);
    assert.equal(answer.status, 200, answer.body);
    assert.deepEqual(JSON.parse(answer.body), {
      read: count,
      inserted: count,
      updated: 0,
      invalid: 0,
      errors: [],
      total_in_db: count,
    });
  });

  it('answers a small command while another process holds the database lock', async (t) => {
    const database = databasePath(session.dataHome);
    const locker = spawnGroup('sqlite3', [database], { stdio: ['pipe', 'pipe'], logName: 'sqlite3-locker' });
    try {
      locker.stdin.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
      const [output] = await once(locker.stdout, 'data');
      assert.match(String(output), /locked/);

      // This one waits for the lock (SQLite's five seconds), on a worker; the window does not.
      await startFromPage(session, 'waiting', 'list_week_edits');
      const ids = await timedCall(session, 'list_activity_file_ids');
      assert.deepEqual({ status: ids.status, body: ids.body }, { status: 200, body: '[]' });
      assert.equal(await session.execute('return Boolean(window.__answers.waiting)'), false, 'still waiting for the lock');
      assert.ok(ids.ms < quickMs, `list_activity_file_ids took ${Math.round(ids.ms)} ms while the lock was held`);
      t.diagnostic(`list_activity_file_ids answered in ${Math.round(ids.ms)} ms while the lock was held`);

      const waited = await session.waitFor('return window.__answers.waiting', 'the lock wait to end', 30000);
      assert.deepEqual(waited, { status: 400, body: '"database is locked"' });
    } finally {
      locker.stdin.end();
      await endGroup(locker);
    }
    const settings = await timedCall(session, 'get_settings');
    assert.equal(settings.status, 200, settings.body);
  });
});
