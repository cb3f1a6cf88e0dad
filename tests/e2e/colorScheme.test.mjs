// The window follows the desktop's light or dark preference: a private session bus carries a fake
// portal whose color-scheme setting the test switches, and the page's prefers-color-scheme follows it.
import assert from 'node:assert/strict';
import { once } from 'node:events';
import { createInterface } from 'node:readline';
import { after, afterEach, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { endGroup, spawnGroup } from './processes.mjs';
import { Session } from './webdriver.mjs';

const portalScript = fileURLToPath(new URL('./fake_portal.py', import.meta.url));
const PREFER_DARK = 1;
const PREFER_LIGHT = 2;
const NO_PREFERENCE = 0;

/** The first line a child writes to its standard output. */
async function firstLine(child, what) {
  const lines = createInterface({ input: child.stdout });
  const [line] = await Promise.race([
    once(lines, 'line'),
    once(child, 'exit').then(() => {
      throw new Error(`${what} ended before it was ready`);
    }),
  ]);
  return line.trim();
}

describe('the desktop colour scheme', () => {
  let bus;
  let portal;
  let session;

  before(async () => {
    // The bus starts services the program asks for (the accessibility bus among them) in its own group.
    bus = spawnGroup('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address=1'], {
      stdio: ['ignore', 'pipe'],
      logName: 'session-bus',
    });
    const address = await firstLine(bus, 'dbus-daemon');
    const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: address };
    portal = spawnGroup('/usr/bin/python3', [portalScript, String(PREFER_DARK)], {
      env,
      stdio: ['pipe', 'pipe'],
      logName: 'fake-portal',
    });
    assert.equal(await firstLine(portal, 'the fake portal'), 'ready');
    session = await Session.start({ env: { DBUS_SESSION_BUS_ADDRESS: address, GSETTINGS_BACKEND: 'memory' } });
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
  });

  after(async () => {
    await session?.quit();
    await endGroup(portal);
    await endGroup(bus);
  });

  afterEach(async (t) => {
    if (t.passed === false || t.error) t.diagnostic(`screenshot: ${await session.screenshot(t.name)}`);
  });

  const prefersDark = "return matchMedia('(prefers-color-scheme: dark)').matches";
  const prefersLight = "return matchMedia('(prefers-color-scheme: light)').matches";

  it('starts in the scheme the desktop prefers', async () => {
    await session.waitFor(prefersDark, 'the dark scheme');
  });

  it('follows each change of the preference', async () => {
    portal.stdin.write(`${PREFER_LIGHT}\n`);
    await session.waitFor(prefersLight, 'the light scheme');
    portal.stdin.write(`${PREFER_DARK}\n`);
    await session.waitFor(prefersDark, 'the dark scheme again');
    portal.stdin.write(`${NO_PREFERENCE}\n`);
    await session.waitFor(prefersLight, "GTK's own light default without a preference");
  });
});
