// The Garmin sync in the real program against a stand-in server on this machine: a key Garmin refuses is
// said and never stored; the key it takes is stored in its own file, the keyboard's focus going on to the
// field to correct or to "Sync now"; "Sync now" brings in two years of activities and health days the
// first time, then the runs' files, and the last 14 days after, each count in the banner as the store
// holds it and an entry no activity could hold named; a health download that fails is said beside the
// activities it leaves stored, and a sync the token service refuses stores nothing.
import assert from 'node:assert/strict';
import { readFile, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { addDays, today } from './dates.mjs';
import { createDataHome, databasePath, selectRows, removeDataHome, startOn } from './data.mjs';
import { clearText, eventually, findByLabel, findByText, pointerPress, press, reloadPage, screenshotOnFailure, tabTo } from './page.mjs';
import { garminActivity, garminHealthDay, startGarminStandIn } from './garminStandIn.mjs';
import { steadyRunFit } from './stravaExport.mjs';
import { typeKeyByKey } from './typing.mjs';
import { showView } from './yearData.mjs';

const daysAgo = (days) => addDays(today, -days);
const theKey = 'pk-stand-in-7781';
const card = "document.querySelector('.garmin-card')";

const activities = [
  garminActivity({ activityId: 501, startTimeLocal: `${daysAgo(400)} 07:00:00`, activityName: 'Spring 10K' }),
  garminActivity({ activityId: 502, startTimeLocal: `${daysAgo(30)} 18:00:00`, activityType: { typeKey: 'road_biking' }, activityName: 'Evening Ride', distance: 42000, duration: 5400, movingDuration: 5300, elapsedDuration: 5600 }),
  garminActivity({ activityId: 503, startTimeLocal: `${daysAgo(5)} 07:00:00`, activityName: 'Easy Run' }),
  // Beyond the first sync's two years: only a full re-sync would bring it.
  garminActivity({ activityId: 504, startTimeLocal: `${daysAgo(900)} 07:00:00`, activityName: 'Old Run' }),
];
const health = Array.from({ length: 20 }, (_, i) => garminHealthDay(daysAgo(20 - i), { restingHr: 46 + (i % 4) }));
// The runs' files; the ride's original is not on Garmin.
const files = new Map([
  ['501', steadyRunFit(new Date(`${daysAgo(400)}T07:00:00Z`), 1800, 3, 150)],
  ['503', steadyRunFit(new Date(`${daysAgo(5)}T07:00:00Z`), 1800, 3, 150)],
]);

describe('the Garmin sync against a stand-in server', () => {
  let dataHome;
  let session;
  let garmin;
  const stored = (sql) => selectRows(databasePath(dataHome), sql);
  const banner = (text) => findByText(session, text, { timeoutMs: 30000 });

  before(async () => {
    dataHome = await createDataHome();
    garmin = await startGarminStandIn({ key: theKey, activities, health, files });
    // HOME is the data folder, so no key kept under the tester's own home is taken for the program's; the
    // program's today is the UTC day the dates here are counted from.
    session = await startOn(dataHome, { env: { PACELOOM_E2E_GARMIN_ORIGIN: garmin.origin, HOME: dataHome, TZ: 'UTC' } });
    for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1'], ['hr_max', '186']]) {
      await callFromPage(session, 'set_setting', { key, value });
    }
    await reloadPage(session);
    await showView(session, 'Settings', '.garmin-card');
  });

  after(async () => {
    await session?.quit();
    await garmin?.close();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  const keyField = () => findByLabel(session, 'Personal API key');
  // A sync's banner comes before its reload and the activity files after it: the button is back once all is done.
  const syncGarminReady = () =>
    session.waitFor(
      "return [...document.querySelectorAll('.topbar button')].some((b) => b.textContent.trim() === 'Sync Garmin' && !b.disabled)",
      'the top bar\'s "Sync Garmin"',
      30000,
    );

  // What has the focus: a keyboard user goes on from there.
  const focused = () => session.execute("const a = document.activeElement; return a === document.body ? 'the page' : (a.getAttribute('aria-label') ?? a.labels?.[0]?.textContent ?? a.textContent).trim()");

  it('says a key Garmin refuses, stores nothing, and leaves the focus in the field to correct it', async () => {
    await typeKeyByKey(session, await keyField(), 'pk-wrong');
    await press(session, 'Tab', 'Enter');
    await findByText(session, 'Garmin refused the key: it is incorrect, expired or revoked. Create a new one in Garmin Connect → Settings → Personal API token.', { timeoutMs: 15000 });
    await findByText(session, 'No key yet.');
    await assert.rejects(stat(join(dataHome, 'app.paceloom.desktop', 'garmin_key')));
    await eventually(async () => assert.equal(await focused(), 'Personal API key'));
  });

  it('stores the key Garmin takes in a file only its user can read, and goes on to "Sync now"', async () => {
    await clearText(session, await keyField());
    await typeKeyByKey(session, await keyField(), theKey);
    await press(session, 'Tab', 'Enter');
    await findByText(session, 'Key saved. Run a sync to bring in your activities.', { timeoutMs: 15000 });
    await eventually(async () => assert.equal(await focused(), 'Sync now'));
    await findByText(session, 'Key saved (settings). Not synced yet.');
    const file = join(dataHome, 'app.paceloom.desktop', 'garmin_key');
    assert.equal((await readFile(file, 'utf8')).trim(), theKey);
    assert.equal((await stat(file)).mode & 0o777, 0o600);
    assert.equal(await session.execute(`return ${card}.querySelector('input[type=password]').value`), '');
  });

  it('brings in two years of activities and the health days on the first sync', async () => {
    garmin.state.requests.length = 0;
    await pointerPress(session, 'Sync now', card);
    await banner('Garmin: 3 activities checked, 3 new, 0 updated. 3 in total. Health data: 20 days.');
    assert.ok(garmin.state.requests.some((line) => line.includes(`startDate=${daysAgo(731)}`)), garmin.state.requests.join('\n'));
    const rows = await stored("SELECT id, name, sport_type, distance_m, source FROM activity ORDER BY start_local");
    assert.deepEqual(
      rows.map((row) => [row.id, row.name, row.sport_type, row.distance_m, row.source]),
      [
        ['garmin:501', 'Spring 10K', 'Run', 10000, 'garmin'],
        ['garmin:502', 'Evening Ride', 'Ride', 42000, 'garmin'],
        ['garmin:503', 'Easy Run', 'Run', 10000, 'garmin'],
      ],
    );
    assert.equal((await stored('SELECT count(*) AS n FROM daily_health'))[0].n, 20);
    // After the sync, the runs' files come in the background; the card reads its count once the sync is over.
    const filesLine = 'Activity files (last 24 months of runs and rides, for heart-rate and pace detail): 3 of 3 ✓ · 1 not available on Garmin (no original file)';
    await eventually(async () => assert.equal(await session.execute(`return ${card}.querySelector('.activity-files > div').textContent`), filesLine), 20000);
    for (const id of ['501', '503']) {
      const kept = await session.executeAsync(
        `const response = await fetch('ipc://localhost/read_activity_file', { method: 'POST', body: JSON.stringify({ id: args[0] }) });
         return Array.from(new Uint8Array(await response.arrayBuffer()));`,
        `garmin:${id}`,
      );
      assert.deepEqual(kept, Array.from(files.get(id)), id);
    }
    await eventually(async () => assert.match(await session.execute(`return ${card}.textContent`), /Key saved \(settings\)\. Last sync: \d+ \w+ \d{4}\./));
    await showView(session, 'Where I stand', '.standing');
    await eventually(async () => {
      const note = await session.execute("return document.querySelector('.topbar .muted')?.textContent ?? ''");
      assert.match(note, /^3 activities from .* · activity data: Garmin Connect$/);
    }, 15000);
  });

  it('asks for the last 14 days on a later sync, counts what it finds again as updated and names what it leaves out', async () => {
    garmin.state.activities = [
      ...activities,
      garminActivity({ activityId: 505, startTimeLocal: `${daysAgo(1)} 06:30:00`, activityName: 'Tempo Run', distance: 12000 }),
      garminActivity({ activityId: 506, startTimeLocal: `${daysAgo(2)} 06:30:00`, averageHR: 900 }),
    ];
    garmin.state.requests.length = 0;
    await syncGarminReady();
    await pointerPress(session, 'Sync Garmin');
    await banner('Garmin: 3 activities checked, 1 new, 1 updated, 1 left out (activity 506: average heart rate 900 bpm is outside 0 – 250 bpm). 4 in total. Health data: 14 days.');
    assert.ok(garmin.state.requests.some((line) => line.includes(`startDate=${daysAgo(14)}`)), garmin.state.requests.join('\n'));
    assert.equal((await stored("SELECT distance_m FROM activity WHERE id = 'garmin:505'"))[0]?.distance_m, 12000);
  });

  it('says a failed health download beside the activities it keeps', async () => {
    garmin.state.failing = { '/sleep-service/': 500 };
    await syncGarminReady();
    await pointerPress(session, 'Sync Garmin');
    await banner('Garmin: 3 activities checked, 0 new, 2 updated, 1 left out (activity 506: average heart rate 900 bpm is outside 0 – 250 bpm). 4 in total. Health data could not be fetched: Garmin answered HTTP 500 Internal Server Error for /sleep-service/sleep/dailySleepSummariesByDate');
    assert.equal((await stored('SELECT count(*) AS n FROM activity'))[0].n, 4);
  });

  it('stores nothing from a sync the token service refuses, says why in place of the last summary, and keeps the focus', async () => {
    garmin.state.failing = { '/personalapitoken-service/': 503 };
    const before = await stored("SELECT value FROM setting WHERE key = 'garmin_last_sync'");
    await syncGarminReady();
    await tabTo(session, '.topbar button', { text: 'Sync Garmin' });
    await press(session, 'Enter');
    await banner('Garmin sync: Garmin token service answered HTTP 503 Service Unavailable');
    assert.equal(await session.execute("return document.body.textContent.includes('Garmin: 3 activities checked')"), false);
    await eventually(async () => assert.equal(await focused(), 'Sync Garmin'));
    assert.deepEqual(await stored("SELECT value FROM setting WHERE key = 'garmin_last_sync'"), before);
    assert.equal((await stored('SELECT count(*) AS n FROM activity'))[0].n, 4);
  });
});
