// Damage the store must never take in, and damage already in it that must not stop the page. A FIT file cut
// short whose last sample's bytes were changed (its elapsed time comes out 447,940,370 s below zero and its
// distance 7,851 km) is refused by name with the reason, next to a clean 30-minute GPX run with one fix at
// (0, 0) that is stored at its true distance; the Fitness figure stays a plausible one. A store holding one
// unreadable record in each list (a BLOB where a text belongs, a text where a number does) leaves those out,
// says once which and how many, and shows the rest.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { Encoder, Profile } from '../../ui/node_modules/@garmin/fitsdk/src/index.js';
import { callFromPage } from './bridge.mjs';
import { createDataHome, databasePath, removeDataHome, runSql, seedHealthDays, startOn } from './data.mjs';
import { addDays, mondayOf, today } from './dates.mjs';
import { click, findByText, screenshotForReview, screenshotOnFailure } from './page.mjs';

const headingIs = (text) => `return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(text)}`;

async function show(session, label) {
  await click(session, await session.execute(`return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === ${JSON.stringify(label)})`));
  await session.waitFor(headingIs(label), `the ${label} view`, 20000);
}

/** The stored activity rows, read through the program while it writes the run's metrics beside them. */
async function storedActivities(session) {
  const answer = await callFromPage(session, 'list_activities');
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body);
}

const settled = "INSERT OR REPLACE INTO setting (key, value) VALUES ('onboarded', '1'), ('plan_seeded', '1'), ('last_seen_version', '0.10.6');";

/** 30 samples of a steady run two days ago, then one whose time and distance damage changed; cut before its CRC. */
function cutShortDamagedFit() {
  const start = new Date(`${addDays(today, -2)}T06:00:00Z`);
  const at = (t) => new Date(start.getTime() + t * 1000);
  const encoder = new Encoder();
  encoder.onMesg(Profile.MesgNum.FILE_ID, { manufacturer: 'development', product: 1, timeCreated: start, type: 'activity' });
  for (let t = 0; t < 30; t += 1) {
    encoder.onMesg(Profile.MesgNum.RECORD, { timestamp: at(t), distance: 3 * t, enhancedSpeed: 3, heartRate: 150 });
  }
  encoder.onMesg(Profile.MesgNum.RECORD, { timestamp: at(-447_940_370), distance: 7_851_000, enhancedSpeed: 3, heartRate: 150 });
  const whole = encoder.close();
  return whole.subarray(0, whole.length - 2);
}

/** A clean 30-minute run yesterday, northward at 3.3 m/s, whose 900th fix the receiver wrote as (0, 0). */
function zeroFixGpx() {
  const start = Date.parse(`${addDays(today, -1)}T06:00:00Z`);
  const points = Array.from({ length: 1800 }, (_, i) => {
    const [lat, lon] = i === 900 ? [0, 0] : [47 + i * 0.00003, 8];
    return `<trkpt lat="${lat}" lon="${lon}"><time>${new Date(start + i * 1000).toISOString()}</time></trkpt>`;
  });
  return `<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="Test" xmlns="http://www.topografix.com/GPX/1/1"><trk><type>running</type><trkseg>
${points.join('\n')}
</trkseg></trk></gpx>
`;
}

describe('damaged activity files', () => {
  let dataHome;
  let folder;
  let session;
  let cutPath;

  before(async () => {
    dataHome = await createDataHome();
    folder = await mkdtemp(join(tmpdir(), 'paceloom-damaged-'));
    cutPath = join(folder, 'cut.fit');
    const gpxPath = join(folder, 'zero.gpx');
    await writeFile(cutPath, cutShortDamagedFit());
    await writeFile(gpxPath, zeroFixGpx());
    await seedHealthDays(dataHome, []);
    await runSql(databasePath(dataHome), settled);
    session = await startOn(dataHome, { env: { PACELOOM_E2E_DIALOG_ANSWERS: JSON.stringify([[cutPath, gpxPath]]) } });
    await session.waitFor(headingIs('Where I stand'), 'the first view', 20000);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
    await rm(folder, { recursive: true, force: true });
  });

  afterEach(screenshotOnFailure(() => session));

  it('refuses the damaged file by name and why, and stores the run at its true distance', async () => {
    await show(session, 'Settings');
    await findByText(session, 'Activities from files');
    await click(session, await findByText(session, 'Import activity files'));
    await findByText(
      session,
      "1 activity read: 1 new, 0 updated, 1 unreadable; 1 activity file kept for analysis. 1 activity in total. Some files couldn't be read:",
      { timeoutMs: 30000 },
    );
    await findByText(session, `${cutPath}: elapsed time −447940370 s is outside 0 – 2592000 s`);
    const rows = await storedActivities(session);
    assert.equal(rows.length, 1, JSON.stringify(rows));
    assert.equal(rows[0].name, 'zero');
    assert.ok(Math.abs(rows[0].distance_m - 6004) < 10, JSON.stringify(rows));
    assert.deepEqual([rows[0].moving_time_s, rows[0].elapsed_time_s], [1799, 1799]);
  });

  it('keeps the Fitness figure of that one run', async () => {
    await show(session, 'Where I stand');
    const fitness = () =>
      session.execute(
        "const tile = [...document.querySelectorAll('.readiness-tiles .tile')].find((t) => t.querySelector('.tile-label')?.textContent === 'Fitness'); return tile ? tile.textContent : null",
      );
    await session.waitFor("return !!document.querySelector('.readiness-tiles .tile')", 'the readiness tiles', 20000);
    const text = await fitness();
    // One 30-minute run at 0.8 load a minute, averaged over 42 days: 24 / 42, shown as 1.
    assert.match(text ?? '', /^Fitness1\D/, text);
    assert.ok(!text.includes('−'), text);
  });
});

const lastWeek = mondayOf(addDays(today, -7));
const twoWeeksAgo = addDays(lastWeek, -7);

const unreadableSeed = [
  'BEGIN;',
  settled,
  "INSERT INTO activity (id, start_local, sport_type, name, source, distance_m, moving_time_s, elapsed_time_s) " +
    `VALUES ('run', '${lastWeek}T07:00:00', 'Run', 'Morning run', 'file', 10000, 3000, 3100);`,
  "INSERT INTO race (id, plan_id, name, date, lane, distance_m, priority) " +
    `VALUES ('sound', 1, 'Spring Half', '${addDays(today, 60)}', 'run', 21097.5, 'A');`,
  "INSERT INTO race (id, plan_id, name, date, lane, distance_m, priority) " +
    `VALUES ('blob', 1, x'426c6f62', '${addDays(today, 90)}', 'run', 42195, 'B');`,
  `INSERT INTO goal (id, plan_id, kind, data_json) VALUES ('habit', 1, 'consistency', '{"kind":"consistency","id":"habit","label":"Run often","lane":"run","minWeeklyKm":20}');`,
  "INSERT INTO goal (id, plan_id, kind, data_json) VALUES ('blob', 1, 'consistency', x'7b7d');",
  `INSERT INTO week_edit (plan_id, week_start, data_json) VALUES (1, '${lastWeek}', '{"weekStart":"${lastWeek}","sessions":{},"added":[]}');`,
  `INSERT INTO week_edit (plan_id, week_start, data_json) VALUES (1, '${twoWeeksAgo}', x'7b7d');`,
  `INSERT INTO fitness_test (id, date, distance_m, duration_s) VALUES ('sound', '${addDays(today, -30)}', 5000, 1200);`,
  `INSERT INTO fitness_test (id, date, distance_m, duration_s) VALUES ('text', '${addDays(today, -20)}', 'far', 1200);`,
  "INSERT INTO ignored_finding (plan_id, finding_id) VALUES (1, x'01');",
  'COMMIT;',
].join('\n');

describe('a store with one unreadable record in each list', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    await seedHealthDays(dataHome, [
      { date: addDays(today, -2), resting_hr: 50 },
      { date: addDays(today, -1), resting_hr: 'fifty' },
    ]);
    await runSql(databasePath(dataHome), unreadableSeed);
    session = await startOn(dataHome);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('says once which records it left out and shows the rest', async () => {
    await findByText(
      session,
      '1 race, 1 goal, 1 week edit, 1 fitness test, 1 health day and 1 ignored finding could not be read and are left out.',
      { timeoutMs: 20000 },
    );
    assert.equal(await session.execute("return document.body.textContent.includes('Invalid column type')"), false);
    assert.equal(await session.execute("return document.querySelector('.topbar h1')?.textContent"), 'Where I stand');
    await findByText(session, 'Resting heart rate');
    assert.ok((await session.execute("return document.querySelector('.topbar').textContent")).includes('1 activity from'));
  });

  it('reaches every view, with the readable race in the plan', async () => {
    for (const label of ['Macro plan', 'Season', 'Week', 'Methods', 'Settings', 'Where I stand']) {
      await show(session, label);
      assert.equal(await session.execute("return document.body.textContent.includes('Loading your training')"), false, label);
    }
    await show(session, 'Macro plan');
    await findByText(session, 'Spring Half');
    await screenshotForReview(session, 'unreadable-records-macro');
  });
});
