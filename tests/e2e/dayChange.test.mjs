// A window left open over a Sunday night: the page moves on to the new day at midnight with nothing pressed,
// and the Week view, opened after, shows the new week with its Monday marked as today. The page's clock is
// set to just before that midnight (lateClock.js).
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createDataHome, removeDataHome, startOn } from './data.mjs';
import { click, reloadPage, screenshotOnFailure } from './page.mjs';
import { addDays, monthNames, thisMonday } from './dates.mjs';

const lateClock = fileURLToPath(new URL('./lateClock.js', import.meta.url));
const nextMonday = addDays(thisMonday, 7);
const weekOf = (iso) => `Week of ${Number(iso.slice(8, 10))} ${monthNames[Number(iso.slice(5, 7)) - 1]} ${iso.slice(0, 4)}`;

describe('a night with the window open', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome, { env: { PACELOOM_E2E_DOCUMENT_START_SCRIPT: lateClock } });
    const block = {
      id: 'base-1', lane: 'run', kind: 'base', name: 'Aerobic base', startWeek: addDays(thisMonday, -21), weeks: 10,
      startKm: 40, peakKm: 55, cutbackEvery: 4, cutbackFactor: 0.8, overrides: {},
    };
    assert.equal((await callFromPage(session, 'upsert_block', { block })).status, 200);
    for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1']]) await callFromPage(session, 'set_setting', { key, value });
    await reloadPage(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('opens the Week view on the new week after midnight, untouched till then', async () => {
    await session.waitFor("return document.querySelector('.topbar h1')?.textContent === 'Where I stand' && !document.body.textContent.includes('Loading your training…')", 'Where I stand', 20000);
    assert.deepEqual(await session.execute('const now = new Date(); return [now.getDay(), now.getHours()]'), [0, 23], 'the page’s clock reads Sunday night');
    // The page reads the day a second past midnight: the view is opened a little after that.
    await session.waitFor('const now = new Date(); return now.getDay() === 1 && now.getSeconds() >= 3', 'the page’s Monday', 30000);
    await click(session, await session.execute("return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === 'Week')"));
    await session.waitFor(`return document.querySelector('.week-tiles .tile-label')?.textContent === ${JSON.stringify(weekOf(nextMonday))}`, 'the new week', 20000);
    assert.equal(await session.execute("return document.querySelector('.week-day.is-today')?.dataset.day ?? null"), '0');
  });
});
