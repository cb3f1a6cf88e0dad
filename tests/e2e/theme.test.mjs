// The page's colours in each theme, read from the real page's computed styles; "system" follows the
// desktop's light or dark preference, which a fake portal switches.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { PREFER_DARK, PREFER_LIGHT, startFakeDesktop } from './desktop.mjs';
import { screenshotOnFailure } from './page.mjs';
import { Session } from './webdriver.mjs';

const dark = { page: 'rgb(9, 13, 17)', text: 'rgb(230, 237, 242)', scheme: 'dark' };
const light = { page: 'rgb(245, 247, 249)', text: 'rgb(14, 21, 27)', scheme: 'light' };

describe('the themes', () => {
  let desktop;
  let session;

  before(async () => {
    desktop = await startFakeDesktop(PREFER_DARK);
    session = await Session.start({ env: desktop.env });
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
    // The root sets the stored theme once its data is in; a theme set here before that would be replaced.
    await session.waitFor("return !!document.querySelector('.topbar h1')", 'the page rendered with its data', 20000);
    // The page starts with an inline dark background against a flash before its first render; the root
    // component removes it, and so does this test, to see the stylesheet's own colours.
    await session.execute("document.documentElement.style.removeProperty('background')");
  });

  after(async () => {
    await session?.quit();
    await desktop?.stop();
  });

  afterEach(screenshotOnFailure(() => session));

  const setTheme = (theme) =>
    session.execute(
      `const [theme] = arguments;
       if (theme === null) document.documentElement.removeAttribute('data-theme');
       else document.documentElement.setAttribute('data-theme', theme);`,
      theme,
    );
  const colours = () =>
    session.execute(`const root = getComputedStyle(document.documentElement);
      return { page: root.backgroundColor, text: root.color, scheme: root.colorScheme };`);

  for (const [theme, expected] of [
    ['dark', dark],
    ['light', light],
    [null, dark],
    ['sepia', dark],
  ]) {
    it(`${theme === null ? 'no theme' : `theme "${theme}"`} shows the ${expected.scheme} colours`, async () => {
      await setTheme(theme);
      assert.deepEqual(await colours(), expected);
    });
  }

  it('"system" shows the colours of the desktop\'s preference and follows its changes', async () => {
    await setTheme('system');
    assert.deepEqual(await colours(), dark);
    desktop.setScheme(PREFER_LIGHT);
    await session.waitFor("return matchMedia('(prefers-color-scheme: light)').matches", 'the light preference');
    assert.deepEqual(await colours(), light);
    desktop.setScheme(PREFER_DARK);
    await session.waitFor("return matchMedia('(prefers-color-scheme: dark)').matches", 'the dark preference');
    assert.deepEqual(await colours(), dark);
  });
});
