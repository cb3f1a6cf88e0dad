// A window left open overnight: the page moves on to the new day at midnight with nothing pressed. The
// page's clock is set to just before midnight (lateClock.js); the Week view's mark of today moves on, into the
// next week after a Sunday.
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createDataHome, removeDataHome, startOn } from './data.mjs';
import { click, reloadPage, screenshotOnFailure } from './page.mjs';
import { addDays, thisMonday } from './dates.mjs';

const lateClock = fileURLToPath(new URL('./lateClock.js', import.meta.url));
const markedDay = (session) => session.execute("return document.querySelector('.week-day.is-today')?.dataset.day ?? null");

describe('a day change with the window open', () => {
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

  it('moves the Week view’s mark of today on at midnight, untouched', async () => {
    await session.waitFor("return [...document.querySelectorAll('.sidebar .nav')].some((b) => b.textContent === 'Week')", 'the sidebar', 20000);
    await click(session, await session.execute("return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === 'Week')"));
    await session.waitFor("return !!document.querySelector('.week-day.is-today')", 'today marked in the week', 20000);
    const before = Number(await markedDay(session));
    assert.ok(await session.execute('return new Date().getHours() === 23'), 'the page’s clock reads the late evening');
    // After a Sunday, the view shown on the current week moves on to the next one, its Monday marked.
    const expected = String((before + 1) % 7);
    await session.waitFor(`return document.querySelector('.week-day.is-today')?.dataset.day === ${JSON.stringify(expected)}`, 'the next day marked', 20000);
  });
});
