// The real program in a real window: WebKitWebDriver drives it under Xvfb. A failing test leaves a
// screenshot of the page in the build directory.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { promisify } from 'node:util';
import { callFromPage } from './bridge.mjs';
import { shownWindows } from './desktop.mjs';
import { endGroup, spawnGroup } from './processes.mjs';
import { Session } from './webdriver.mjs';

const run = promisify(execFile);

describe('the main window', () => {
  let session;

  before(async () => {
    session = await Session.start();
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
  });

  after(async () => {
    await session?.quit();
  });

  afterEach(async (t) => {
    if (t.passed === false || t.error) {
      const file = await session.screenshot(t.name);
      t.diagnostic(`screenshot: ${file}`);
    }
  });

  it('is titled Paceloom at an inner size of 1280 × 820', async () => {
    const [id] = await shownWindows('Paceloom');
    assert.ok(id, 'a window named Paceloom');
    const { stdout: geometry } = await run('xdotool', ['getwindowgeometry', id]);
    assert.match(geometry, /Geometry: 1280x820/);
    assert.deepEqual(await session.execute('return [window.innerWidth, window.innerHeight]'), [1280, 820]);
    assert.equal(await session.title(), 'Paceloom');
  });

  it('shows the page from the embedded assets, dark and in its own fonts', async () => {
    assert.equal(await session.url(), 'paceloom://localhost/index.html');
    const background = await session.execute('return getComputedStyle(document.documentElement).backgroundColor');
    assert.equal(background, 'rgb(9, 13, 17)');
    // The loading screen is in the document itself; the root component's frame shows that the bundle ran.
    await session.waitFor("return document.querySelector('#root .app') !== null", 'the page to render');
    const fonts = await session.executeAsync(`
      await document.fonts.ready;
      return [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family);`);
    assert.ok(fonts.some((family) => /Inter/.test(family)), `loaded fonts: ${fonts}`);
  });

  it('answers commands through the real bridge', async () => {
    const call = (command, args) =>
      session.executeAsync(
        `const response = await fetch('ipc://localhost/' + args[0], {
           method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(args[1]) });
         return { status: response.status, type: response.headers.get('content-type'), body: await response.text() };`,
        command,
        args,
      );
    assert.deepEqual(await call('set_setting', { key: 'theme', value: 'light' }), {
      status: 200,
      type: 'application/json',
      body: 'null',
    });
    // The page writes settings of its own at start (the version last seen), so only this key is checked.
    const settings = await call('get_settings', {});
    assert.deepEqual({ ...settings, body: JSON.parse(settings.body).theme }, { status: 200, type: 'application/json', body: 'light' });
    assert.deepEqual(await call('list_activities', {}), { status: 200, type: 'application/json', body: '[]' });
    assert.deepEqual(await call('no_such_command', {}), {
      status: 400,
      type: 'application/json',
      body: '"command no_such_command not found"',
    });
    assert.deepEqual(await call('set_setting', { key: 'theme' }), {
      status: 400,
      type: 'application/json',
      body: '"command set_setting is missing its argument `value`"',
    });
  });

  it('hands a large answer over the answer channel by its ticket, in ASCII, once', async () => {
    const dir = await mkdtemp(join(tmpdir(), 'paceloom-snapshot-'));
    try {
      const snapshot = join(dir, 'snapshot.jsonl');
      const lines = Array.from({ length: 1000 }, (_, i) =>
        JSON.stringify({
          id: `strava:${1000 + i}`,
          start_local: `2024-01-${String(1 + (i % 28)).padStart(2, '0')}T${String(i % 24).padStart(2, '0')}:00:00`,
          sport_type: 'Run',
          name: `Café – Zürich 🏃 ${i}`,
          tags: ['négatif'],
        }),
      );
      await writeFile(snapshot, lines.join('\n'));
      const imported = await callFromPage(session, 'import_strava_snapshot', { path: snapshot });
      assert.equal(JSON.parse(imported.body).inserted, 1000);
    } finally {
      await rm(dir, { recursive: true, force: true });
    }
    const collected = await session.executeAsync(`
      const response = await fetch('ipc://localhost/list_activities', { method: 'POST', body: '{}' });
      const ticket = await response.text();
      const channel = window.webkit.messageHandlers.paceloomAnswer;
      const text = await channel.postMessage(ticket);
      const again = await channel.postMessage(ticket).then(() => 'collected twice', (e) => String(e.message ?? e));
      const unknown = await channel.postMessage('0'.repeat(32)).then(() => 'collected', (e) => String(e.message ?? e));
      // The store unchanged, the next list is the kept one, handed over again under a ticket of its own.
      const next = await fetch('ipc://localhost/list_activities', { method: 'POST', body: '{}' });
      const nextTicket = await next.text();
      const sameAgain = nextTicket !== ticket && (await channel.postMessage(nextTicket)) === text;
      const rows = JSON.parse(text);
      return { type: response.headers.get('content-type'), ticket, ascii: /^[\\x00-\\x7f]*$/.test(text),
               count: rows.length, name: rows.find((r) => r.id === 'strava:1007').name, tags: rows[0].tags, again, unknown,
               sameAgain };`);
    assert.equal(collected.type, 'application/x-paceloom-ticket');
    assert.match(collected.ticket, /^[0-9a-f]{32}$/);
    assert.deepEqual(
      { ascii: collected.ascii, count: collected.count, name: collected.name, tags: collected.tags },
      { ascii: true, count: 1000, name: 'Café – Zürich 🏃 7', tags: ['négatif'] },
    );
    assert.equal(collected.again, 'no answer waits under this ticket');
    assert.equal(collected.unknown, 'no answer waits under this ticket');
    assert.equal(collected.sameAgain, true);
  });

  it('never leaves the app origin and opens no window', async () => {
    const opened = await session.execute("return window.open('paceloom://localhost/') === null");
    assert.equal(opened, true);
    await session.execute("location.href = 'file:///etc/hostname'");
    await session.execute("location.href = 'https://example.invalid/'");
    // A refused navigation leaves no trace: what is checked is that the page is still there after the time
    // a navigation takes.
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await session.url(), 'paceloom://localhost/index.html');
    assert.equal((await shownWindows('Paceloom')).length, 1);
  });

  it('stays the one program on its data folder: a second start brings this window forward and ends', async () => {
    const windows = () => shownWindows('Paceloom');
    const [window] = await windows();
    // Focus elsewhere (the root window), so that the second start visibly hands it back.
    const { stdout: root } = await run('xdotool', ['search', '--maxdepth', '0', '--name', '']);
    await run('xdotool', ['windowfocus', root.trim().split('\n')[0]]);
    assert.notEqual((await run('xdotool', ['getwindowfocus'])).stdout.trim(), window);
    const second = spawnGroup(process.env.PACELOOM_PROGRAM, [], {
      env: { ...process.env, XDG_DATA_HOME: session.dataHome },
      logName: `${basename(session.dataHome)}-second`,
    });
    try {
      const [code] = await Promise.race([once(second, 'exit'), sleep(20_000).then(() => ['still running'])]);
      assert.equal(code, 0);
    } finally {
      await endGroup(second);
    }
    assert.deepEqual(await windows(), [window]);
    assert.equal((await run('xdotool', ['getwindowfocus'])).stdout.trim(), window);
    // The first program goes on working on its store.
    assert.equal((await callFromPage(session, 'set_setting', { key: 'second_start', value: 'seen' })).body, 'null');
    assert.equal(JSON.parse((await callFromPage(session, 'get_settings', {})).body).second_start, 'seen');
  });

  it('saves a screenshot of the page', async () => {
    const file = await session.screenshot('screenshot-check');
    try {
      const png = await readFile(file);
      assert.deepEqual([...png.subarray(1, 4)], [...Buffer.from('PNG')]);
    } finally {
      // A passing run leaves no screenshot behind.
      await rm(file, { force: true });
    }
  });
});
