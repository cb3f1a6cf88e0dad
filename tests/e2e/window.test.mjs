// The real program in a real window: WebKitWebDriver drives it under Xvfb. A failing test leaves a
// screenshot of the page in the build directory.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { after, afterEach, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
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
    const { stdout: ids } = await run('xdotool', ['search', '--onlyvisible', '--name', '^Paceloom$']);
    const [id] = ids.trim().split('\n');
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

  it('never leaves the app origin and opens no window', async () => {
    const opened = await session.execute("return window.open('paceloom://localhost/') === null");
    assert.equal(opened, true);
    await session.execute("location.href = 'file:///etc/hostname'");
    await session.execute("location.href = 'https://example.invalid/'");
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await session.url(), 'paceloom://localhost/index.html');
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', '^Paceloom$']);
    assert.equal(stdout.trim().split('\n').length, 1);
  });

  it('saves a screenshot of the page', async () => {
    const file = await session.screenshot('screenshot-check');
    const png = await readFile(file);
    assert.deepEqual([...png.subarray(1, 4)], [...Buffer.from('PNG')]);
  });
});
