// A store written before dates were bounded: an activity that starts on 0000-01-01, a race on 9999-12-31,
// a health day in the year 0, a start that is not a date and a row with a BLOB where a text belongs, next to
// sound rows on the first and the last day the store keeps. The page leaves the rows it cannot place out,
// says so once, and every view is reached; the store itself takes no such date any more.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createDataHome, databasePath, removeDataHome, runSql, seedHealthDays, startOn } from './data.mjs';
import { addDays, mondayOf, monthNames, today } from './dates.mjs';
import { click, findByText, screenshotForReview, screenshotOnFailure } from './page.mjs';

const heading = (session) => session.execute("return document.querySelector('.topbar h1')?.textContent");
const headingIs = (text) => `return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(text)}`;

async function show(session, label) {
  await click(session, await session.execute(`return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === ${JSON.stringify(label)})`));
  await session.waitFor(headingIs(label), `the ${label} view`, 20000);
}

const activity = (id, start, name = "'Morning run'") =>
  `INSERT INTO activity (id, start_local, sport_type, name, source, distance_m, moving_time_s, elapsed_time_s) VALUES ('${id}', ${start}, 'Run', ${name}, 'file', 10000, 3000, 3100);`;

const lastWeek = addDays(mondayOf(today), -6);

const seed = [
  'BEGIN;',
  activity('year-0', "'0000-01-01T00:00:00'"),
  activity('not-a-date', "'n/a'"),
  activity('blob-name', `'${lastWeek}T18:00:00'`, "x'4e616d65'"),
  activity('first-day', "'1900-01-01T07:00:00'"),
  activity('last-week', `'${lastWeek}T07:00:00'`),
  "INSERT INTO race (id, plan_id, name, date, lane, distance_m, priority) VALUES ('far', 1, 'Far Marathon', '9999-12-31', 'run', 42195, 'A');",
  "INSERT INTO race (id, plan_id, name, date, lane, distance_m, priority) VALUES ('last', 1, 'Last Marathon', '2099-12-31', 'run', 42195, 'B');",
  "INSERT INTO fitness_test (id, date, distance_m, duration_s) VALUES ('year-0', '0000-01-01', 5000, 1200);",
  "INSERT OR REPLACE INTO setting (key, value) VALUES ('onboarded', '1'), ('plan_seeded', '1'), ('last_seen_version', '0.10.6');",
  'COMMIT;',
].join('\n');

describe('a store holding dates the page cannot place', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    await seedHealthDays(dataHome, [
      { date: '0000-01-01', resting_hr: 48 },
      { date: addDays(today, -1), resting_hr: 50 },
    ]);
    await runSql(databasePath(dataHome), seed);
    session = await startOn(dataHome);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('loads, leaves out what it cannot place and says so once', async () => {
    await findByText(session, '3 activities, 1 race and 1 fitness test could not be read and are left out.', { timeoutMs: 20000 });
    assert.equal(await session.execute("return document.body.textContent.includes('Loading your training')"), false);
    assert.equal(await heading(session), 'Where I stand');
    const span = `2 activities from 1 Jan 1900 to ${Number(lastWeek.slice(8))} ${monthNames[Number(lastWeek.slice(5, 7)) - 1]} ${lastWeek.slice(0, 4)}`;
    assert.ok((await session.execute("return document.querySelector('.topbar').textContent")).includes(span));
  });

  it('reaches every view', async () => {
    for (const label of ['Macro plan', 'Season', 'Week', 'Methods', 'Settings', 'Where I stand']) {
      await show(session, label);
      assert.equal(await session.execute("return document.body.textContent.includes('Loading your training')"), false, label);
      await screenshotForReview(session, `stored-dates-${label}`);
    }
    await show(session, 'Macro plan');
    await findByText(session, 'Last Marathon');
    assert.equal(await session.execute("return document.body.textContent.includes('Far Marathon')"), false);
  });

  it('keeps a date outside the range out of the store', async () => {
    const race = { id: 'again', name: 'Far again', date: '9999-12-31', lane: 'run', distanceM: 42195, priority: 'A' };
    assert.deepEqual(await callFromPage(session, 'upsert_race', { race }), { status: 400, body: JSON.stringify('race date 9999-12-31 is outside the stored dates 1900-01-01 to 2099-12-31') });
    const test = { id: 'zero', date: '0000-01-01', distanceM: 5000, durationS: 1200 };
    assert.equal((await callFromPage(session, 'upsert_fitness_test', { test })).body, JSON.stringify('test date 0000-01-01 is outside the stored dates 1900-01-01 to 2099-12-31'));
  });
});
