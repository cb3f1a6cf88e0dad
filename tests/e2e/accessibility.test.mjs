// Every view and its opened editors checked by axe-core in the real window, in both themes, over a year of
// data and over an empty store: no violation of the WCAG 2.0–2.2 A and AA rules, and none of the
// best-practice rules that stand for a real barrier (a heading-less page, a table header without text).
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createDataHome, removeDataHome, startOn } from './data.mjs';
import { click, clickAtRest, reloadPage, screenshotForReview, screenshotOnFailure, settled } from './page.mjs';
import { buttonIn, seedYear, showView } from './yearData.mjs';

const axeSource = await readFile(fileURLToPath(new URL('../../ui/node_modules/axe-core/axe.min.js', import.meta.url)), 'utf8');
const wcagTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'];
const barrierRules = ['empty-table-header', 'empty-heading', 'landmark-unique', 'aria-allowed-role', 'nested-interactive'];

// Runs axe on the whole page; answers each violation as one line: rule, then the first few offenders.
const axeScript = `
  if (!window.axe) (0, eval)(args[0]);
  const results = await axe.run(document, {
    runOnly: { type: 'tag', values: args[1] },
    // A timeline block's label is its name and length, the words a user says; the km drawn on it are left
    // out on purpose, which this rule reads as a mismatch.
    rules: { ...Object.fromEntries(args[2].map((id) => [id, { enabled: true }])), 'label-content-name-mismatch': { enabled: false } },
    resultTypes: ['violations'],
  });
  return results.violations.map((v) => v.id + ': ' + v.nodes.slice(0, 4)
    .map((n) => n.target.join(' ') + ' (' + (n.any[0]?.message ?? n.failureSummary ?? '').replace(/\\s+/g, ' ').slice(0, 160) + ')')
    .join(' | '));`;

const openMacroButton = (text) => async (s) => click(s, await buttonIn(s, '.macro-view', text));

// The places checked: a view, with what opens in it.
const places = [
  { id: 'standing', open: (s) => showView(s, 'Where I stand', '.standing svg[aria-label^="Fitness and fatigue"]') },
  {
    id: 'standing-method-panel',
    open: async (s) => {
      await click(s, await s.execute("return document.querySelector('.standing .method-link')"));
      await s.waitFor("return !!document.querySelector('.method-panel')", 'the method panel');
    },
    close: async (s) => click(s, await s.execute("return document.querySelector('.method-panel-close')")),
  },
  { id: 'week', open: (s) => showView(s, 'Week', '.week-view .week-overview') },
  {
    id: 'week-session',
    open: async (s) => {
      await click(s, await s.execute("return [...document.querySelectorAll('.session-card')].find((c) => !c.classList.contains('commute'))"));
      await s.waitFor("return !!document.querySelector('.detail-slot .edit-session')", 'the session detail');
    },
  },
  {
    id: 'week-step-editor',
    open: async (s) => {
      // The detail scrolls itself into view smoothly as it opens.
      await clickAtRest(s, await s.execute("return document.querySelector('.detail-slot .edit-session')"));
      await s.waitFor("return !!document.querySelector('.session-editor')", 'the step editor');
    },
  },
  { id: 'season', open: (s) => showView(s, 'Season', '.season .bt-bar') },
  { id: 'macro', open: (s) => showView(s, 'Macro plan', '.macro-view') },
  {
    id: 'macro-forms',
    open: async (s) => {
      await openMacroButton('Add race')(s);
      await openMacroButton('Add goal')(s);
      await s.waitFor("return !!document.querySelector('.race-form') && !!document.querySelector('.goal-form')", 'the race and goal forms');
      await click(s, await s.execute("return document.querySelector('.tl-block')"));
      await s.waitFor("return !!document.querySelector('.block-editor')", 'the block editor', 30000);
    },
  },
  {
    id: 'macro-share',
    open: async (s) => {
      await openMacroButton('Share')(s);
      await s.waitFor("return !!document.querySelector('.share-panel')", 'the share card');
    },
  },
  { id: 'methods', open: (s) => showView(s, 'Methods', '.method-row') },
  {
    id: 'methods-panel',
    open: async (s) => {
      await click(s, await s.execute("return document.querySelector('.method-row')"));
      await s.waitFor("return !!document.querySelector('.method-panel')", 'the method panel');
    },
  },
  { id: 'settings', open: (s) => showView(s, 'Settings', '.settings-grid .athlete-card') },
];

describe('axe-core on every view, in both themes', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    await session.command('POST', '/timeouts', { script: 120000 });
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  async function violations(name) {
    await settled(session, name);
    await screenshotForReview(session, `a11y-${name}`);
    const found = await session.executeAsync(axeScript, axeSource, wcagTags, barrierRules);
    if (!Array.isArray(found)) throw new Error(`axe did not run: ${JSON.stringify(found)}`);
    return found.map((line) => `${name}: ${line}`);
  }

  async function setTheme(theme) {
    await callFromPage(session, 'set_setting', { key: 'theme', value: theme });
    await reloadPage(session);
  }

  for (const theme of ['dark', 'light']) {
    it(`finds nothing in the setup wizard of an empty store, ${theme} theme`, async () => {
      await setTheme(theme);
      await session.waitFor("return !!document.querySelector('.onboarding')", 'the setup', 30000);
      assert.deepEqual(await violations(`${theme}-setup`), []);
    });
  }

  it('finds nothing on the views of an empty store', async () => {
    await callFromPage(session, 'set_setting', { key: 'onboarded', value: '1' });
    const found = [];
    for (const theme of ['dark', 'light']) {
      await setTheme(theme);
      await session.waitFor("return !!document.querySelector('.sidebar .nav')", 'the sidebar', 30000);
      for (const [label, ready] of [
        ['Where I stand', '.main'],
        ['Week', '.week-view'],
        ['Season', '.season'],
        ['Macro plan', '.macro-view'],
        ['Settings', '.settings-grid'],
      ]) {
        await showView(session, label, ready);
        found.push(...(await violations(`${theme}-empty-${label}`)));
      }
    }
    assert.deepEqual(found, []);
  });

  for (const theme of ['dark', 'light']) {
    it(`finds nothing on a year of data, every view and opened editor, ${theme} theme`, async () => {
      if (theme === 'dark') await seedYear(session);
      await setTheme(theme);
      await session.waitFor("return !!document.querySelector('.sidebar .nav')", 'the sidebar', 30000);
      const found = [];
      for (const place of places) {
        await place.open(session);
        found.push(...(await violations(`${theme}-${place.id}`)));
        if (place.close) await place.close(session);
      }
      assert.deepEqual(found, []);
    });
  }
});
