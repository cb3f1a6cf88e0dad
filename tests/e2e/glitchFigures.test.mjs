// One value from outside moves no figure. A clean 30-minute GPX run with one fix 5 km off the track and a
// 30-minute FIT run whose distance field jumps 5 km in one second, imported through the page, are stored at
// their true distances with metrics no athlete could beat, and "Where I stand" and Season show only figures
// an athlete can have. A store whose metrics rows are of the wrong shape, beside a run stored before the
// bounds existed, still draws every view, and the Week marks that run as left out.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { Encoder, Profile } from '../../ui/node_modules/@garmin/fitsdk/src/index.js';
import { createDataHome, databasePath, selectRows, removeDataHome, runSql, seedHealthDays, startOn } from './data.mjs';
import { addDays, today } from './dates.mjs';
import { storeMarathonBuild } from './yearData.mjs';
import { click, eventually, findByText, screenshotForReview, screenshotOnFailure } from './page.mjs';

const headingIs = (text) => `return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(text)}`;

async function show(session, label) {
  await click(session, await session.execute(`return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === ${JSON.stringify(label)})`));
  await session.waitFor(headingIs(label), `the ${label} view`, 20000);
}

const settled = "INSERT OR REPLACE INTO setting (key, value) VALUES ('onboarded', '1'), ('plan_seeded', '1'), ('last_seen_version', '0.10.6'), ('hr_max', '186');";

/** A clean 30-minute run two days ago, northward at 3.3 m/s with a heart rate of 150, whose 900th fix is 5 km east. */
function spikedGpx() {
  const start = Date.parse(`${addDays(today, -2)}T06:00:00Z`);
  const points = Array.from({ length: 1801 }, (_, i) => {
    const [lat, lon] = [47 + i * 0.00003, i === 900 ? 8.066 : 8];
    return (
      `<trkpt lat="${lat}" lon="${lon}"><time>${new Date(start + i * 1000).toISOString()}</time>` +
      '<extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>150</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions></trkpt>'
    );
  });
  return `<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="Test" xmlns="http://www.topografix.com/GPX/1/1" xmlns:gpxtpx="http://www.garmin.com/xmlschemas/TrackPointExtension/v1">
<trk><type>running</type><trkseg>
${points.join('\n')}
</trkseg></trk></gpx>
`;
}

/** A 30-minute run yesterday at 3 m/s whose distance field jumps 5 km in one second halfway; its total sums the jump. */
function distanceJumpFit() {
  const start = new Date(`${addDays(today, -1)}T06:00:00Z`);
  const at = (t) => new Date(start.getTime() + t * 1000);
  const encoder = new Encoder();
  encoder.onMesg(Profile.MesgNum.FILE_ID, { manufacturer: 'development', product: 1, timeCreated: start, type: 'activity' });
  for (let t = 0; t <= 1800; t += 1) {
    encoder.onMesg(Profile.MesgNum.RECORD, { timestamp: at(t), distance: 3 * t + (t >= 900 ? 5000 : 0), enhancedSpeed: 3, heartRate: 150 });
  }
  encoder.onMesg(Profile.MesgNum.SESSION, {
    timestamp: at(1800),
    startTime: start,
    sport: 'running',
    totalDistance: 10_400,
    totalTimerTime: 1800,
    totalElapsedTime: 1800,
    avgHeartRate: 150,
    maxHeartRate: 152,
  });
  return encoder.close();
}


const numbersBefore = (text, pattern) => [...text.matchAll(pattern)].map((match) => Number(match[1]));

describe('a GPS spike and a distance jump imported through the page', () => {
  let dataHome;
  let folder;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    folder = await mkdtemp(join(tmpdir(), 'paceloom-glitches-'));
    const gpxPath = join(folder, 'spiked.gpx');
    const fitPath = join(folder, 'jump.fit');
    await writeFile(gpxPath, spikedGpx());
    await writeFile(fitPath, distanceJumpFit());
    await seedHealthDays(dataHome, []);
    await runSql(databasePath(dataHome), settled);
    session = await startOn(dataHome, { env: { PACELOOM_E2E_DIALOG_ANSWERS: JSON.stringify([[gpxPath, fitPath]]) } });
    await session.waitFor(headingIs('Where I stand'), 'the first view', 20000);
    // A build towards a marathon in eleven weeks with a goal time, so the profile and the forecast show.
    await storeMarathonBuild(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
    await rm(folder, { recursive: true, force: true });
  });

  afterEach(screenshotOnFailure(() => session));

  it('stores both runs at their true distances, and metrics no athlete could beat', async () => {
    await show(session, 'Settings');
    await click(session, await findByText(session, 'Import activity files'));
    await session.waitFor("return document.body.textContent.includes('2 activities read: 2 new, 0 updated; 2 activity files kept for analysis.')", 'the import summary', 30000);
    const rows = await selectRows(databasePath(dataHome), 'SELECT name, distance_m, moving_time_s FROM activity ORDER BY name');
    assert.deepEqual(rows.map((row) => row.name), ['jump', 'spiked']);
    // Each run less the two steps to and from the glitch, a few metres.
    assert.ok(Math.abs(rows[0].distance_m - 5397) < 10, JSON.stringify(rows));
    assert.ok(Math.abs(rows[1].distance_m - 5998) < 10, JSON.stringify(rows));
    const metrics = await eventually(async () => {
      const stored = await selectRows(databasePath(dataHome), 'SELECT version, json FROM activity_metrics');
      assert.equal(stored.length, 2);
      return stored;
    }, 60000);
    for (const { version, json } of metrics) {
      assert.equal(version, 2);
      const { distanceM, bestDistances, bestDurations, best30 } = JSON.parse(json);
      assert.ok(distanceM < 6000, json);
      assert.deepEqual(bestDistances.map((best) => best.distanceM), [1000, 3000, 5000], json);
      // Both ran at 3 and 3.3 m/s: nothing faster than 3.5 m/s is a best.
      for (const best of bestDistances) assert.ok(best.timeS > best.distanceM / 3.5, json);
      for (const best of bestDurations) assert.ok(best.distanceM < best.durationS * 3.5, json);
      assert.ok(best30.distanceM < 1800 * 3.5, json);
    }
  });

  it('shows on "Where I stand" only VDOTs and best times an athlete can have', async () => {
    await show(session, 'Where I stand');
    await session.waitFor("return document.querySelector('.standing .profile-card')?.textContent.includes('best 5 km in')", 'the profile from the runs', 30000);
    const text = await session.execute("return document.querySelector('.standing').textContent");
    const vdots = numbersBefore(text, /VDOT (\d+(?:\.\d+)?)/g);
    assert.ok(vdots.length > 0 && vdots.every((vdot) => vdot >= 15 && vdot <= 90), `${vdots} in ${text}`);
    const [minutes, seconds] = text.match(/best 5 km in (\d+):(\d\d)/).slice(1).map(Number);
    assert.ok(minutes * 60 + seconds > 5000 / 3.5, text);
    const percents = numbersBefore(text, /(\d[\d,]*) %/g);
    assert.ok(percents.every((pct) => pct <= 200), `${percents} in ${text}`);
    await screenshotForReview(session, 'glitches-standing');
  });

  it('shows on Season a level of today an athlete can have for every quality', async () => {
    await show(session, 'Season');
    await session.waitFor("return [...document.querySelectorAll('.bt-quality')].some((row) => row.textContent.includes('VO2max') && row.textContent.includes('% today'))", 'the forecast from the runs', 30000);
    const rows = await session.execute("return [...document.querySelectorAll('.bt-quality')].map((row) => row.textContent)");
    const today = rows.flatMap((row) => numbersBefore(row, /(\d[\d,]*) % today/g));
    assert.ok(today.length > 0 && today.every((pct) => pct >= 0 && pct <= 200), rows.join('\n'));
    await screenshotForReview(session, 'glitches-season');
  });
});

// Rows no page would write: an empty record, best distances as a text, and a 5 km best in one second
// beside best durations that are no list. The run stored before the bounds covered 11,231 km in an hour.
const wrongShapeSeed = [
  'BEGIN;',
  settled,
  "INSERT INTO activity (id, start_local, sport_type, name, source, distance_m, moving_time_s, elapsed_time_s, avg_speed_mps) " +
    `VALUES ('run', '${addDays(today, -1)}T07:00:00', 'Run', 'Morning run', 'file', 10000, 3000, 3100, 3.33);`,
  "INSERT INTO activity (id, start_local, sport_type, name, source, distance_m, moving_time_s, elapsed_time_s, avg_speed_mps) " +
    `VALUES ('glitch', '${today}T06:00:00', 'Run', 'Glitch run', 'file', 11231100, 3600, 3600, 3119.75);`,
  "INSERT INTO activity_metrics (activity_id, version, json) VALUES ('run', 2, '{}');",
  `INSERT INTO activity_metrics (activity_id, version, json) VALUES ('glitch', 2, '{"bestDistances":"x"}');`,
  `INSERT INTO activity_metrics (activity_id, version, json) VALUES ('other', 2, '{"bestDistances":[{"distanceM":5000,"timeS":1}],"bestDurations":7}');`,
  'COMMIT;',
].join('\n');

describe('a store with metrics rows of the wrong shape', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    await seedHealthDays(dataHome, []);
    await runSql(databasePath(dataHome), wrongShapeSeed);
    session = await startOn(dataHome);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('draws every view', async () => {
    await session.waitFor(headingIs('Where I stand'), 'the first view', 20000);
    for (const label of ['Week', 'Season', 'Macro plan', 'Methods', 'Settings', 'Where I stand']) {
      await show(session, label);
      // The view's content comes once its code is in, which may be a moment after its heading.
      await session.waitFor("return (document.querySelector('main')?.textContent.length ?? 0) > 100", `the ${label} view's content`, 20000);
      assert.equal(await session.execute("return document.body.textContent.includes('Loading your training')"), false, label);
    }
  });

  it('marks the run stored before the bounds as left out on its day', async () => {
    await show(session, 'Week');
    await findByText(session, '✓ Run 11231.1 km · ⚠ implausible values: left out of totals and Fitness', { timeoutMs: 20000 });
    await screenshotForReview(session, 'glitches-week');
  });
});
