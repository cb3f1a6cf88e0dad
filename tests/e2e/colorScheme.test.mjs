// The window follows the desktop's light or dark preference: a private session bus carries a fake
// portal whose color-scheme setting the test switches, and the page's prefers-color-scheme follows it.
import { after, afterEach, before, describe, it } from 'node:test';
import { NO_PREFERENCE, PREFER_DARK, PREFER_LIGHT, startFakeDesktop } from './desktop.mjs';
import { Session } from './webdriver.mjs';

describe('the desktop colour scheme', () => {
  let desktop;
  let session;

  before(async () => {
    desktop = await startFakeDesktop(PREFER_DARK);
    session = await Session.start({ env: desktop.env });
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
  });

  after(async () => {
    await session?.quit();
    await desktop?.stop();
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
    desktop.setScheme(PREFER_LIGHT);
    await session.waitFor(prefersLight, 'the light scheme');
    desktop.setScheme(PREFER_DARK);
    await session.waitFor(prefersDark, 'the dark scheme again');
    desktop.setScheme(NO_PREFERENCE);
    await session.waitFor(prefersLight, "GTK's own light default without a preference");
  });
});
