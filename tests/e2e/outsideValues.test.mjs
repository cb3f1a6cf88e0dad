// Values from outside are bounded before any figure uses them. Through the page's own import: a Strava
// export whose CSV gives one run a relative effort of 1,000,000 (refused by name, the other run stored); a
// FIT file whose local timestamp is 0 (stored at its UTC start, not in 1989); a FIT file whose clock counts
// from the device being switched on (stored at its creation time) and one such file without any date
// (refused by name); a TCX file cut short (refused by name); a GPX file whose tracks are out of time order
// (stored whole). The stored rows are read with sqlite3, and Fitness, Fatigue and Form stay an athlete's.
// Then an import of many unreadable files names every one of them in the card's list.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { Encoder, Profile } from '../../ui/node_modules/@garmin/fitsdk/src/index.js';
import { createDataHome, databasePath, removeDataHome, runSql, seedHealthDays, selectRows, startOn } from './data.mjs';
import { addDays, today } from './dates.mjs';
import { click, findByText, screenshotForReview, screenshotOnFailure } from './page.mjs';
import { writeStravaExport } from './stravaExport.mjs';

const fitEpochS = 631_065_600;
const headingIs = (text) => `return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(text)}`;
const settled = "INSERT OR REPLACE INTO setting (key, value) VALUES ('onboarded', '1'), ('plan_seeded', '1'), ('last_seen_version', '0.10.6');";

async function show(session, label) {
  await click(session, await session.execute(`return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === ${JSON.stringify(label)})`));
  await session.waitFor(headingIs(label), `the ${label} view`, 20000);
}

const utcMorning = (daysAgo) => new Date(`${addDays(today, -daysAgo)}T06:00:00Z`);

/**
 * 30 minutes at 3 m/s and 150 bpm from `start`; the file says it was made at `timeCreated`, and its
 * activity message carries `localTimestamp` (seconds since the FIT epoch, local time) when one is given.
 */
function fitRun({ start, timeCreated = start, localTimestamp }) {
  const at = (t) => new Date(start.getTime() + t * 1000);
  const encoder = new Encoder();
  encoder.onMesg(Profile.MesgNum.FILE_ID, { manufacturer: 'development', product: 1, timeCreated, type: 'activity' });
  for (let t = 0; t <= 1800; t += 1) {
    encoder.onMesg(Profile.MesgNum.RECORD, { timestamp: at(t), distance: 3 * t, enhancedSpeed: 3, heartRate: 150 });
  }
  encoder.onMesg(Profile.MesgNum.SESSION, {
    timestamp: at(1800), startTime: start, sport: 'running', totalDistance: 5400, totalTimerTime: 1800, totalElapsedTime: 1800, avgHeartRate: 150,
  });
  if (localTimestamp !== undefined) {
    encoder.onMesg(Profile.MesgNum.ACTIVITY, { timestamp: at(1800), localTimestamp, numSessions: 1, type: 'manual' });
  }
  return encoder.close();
}

/** A device that counts from being switched on: its clock reads 1,000 s at the start. */
const deviceClock = new Date((fitEpochS + 1000) * 1000);

const northward = (start, count) =>
  Array.from({ length: count }, (_, i) => `<trkpt lat="${47 + i * 0.00003}" lon="8"><time>${new Date(start.getTime() + i * 1000).toISOString()}</time></trkpt>`);

/** A 30-minute run whose second quarter hour is written first, in a track of its own. */
function outOfOrderGpx(start) {
  const points = northward(start, 1800);
  const track = (part) => `<trk><type>running</type><trkseg>\n${part.join('\n')}\n</trkseg></trk>`;
  return `<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="Test" xmlns="http://www.topografix.com/GPX/1/1">
${track(points.slice(900))}
${track(points.slice(0, 900))}
</gpx>
`;
}

/** An 8 km run of 2,400 points, cut after 3,000 bytes as an interrupted copy leaves it. */
function cutTcx(start) {
  const points = Array.from(
    { length: 2400 },
    (_, i) => `<Trackpoint><Time>${new Date(start.getTime() + i * 1000).toISOString()}</Time><DistanceMeters>${(i * 3.34).toFixed(1)}</DistanceMeters></Trackpoint>`,
  );
  const whole = `<?xml version="1.0" encoding="UTF-8"?>
<TrainingCenterDatabase xmlns="http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2"><Activities><Activity Sport="Running">
<Lap StartTime="${start.toISOString()}"><TotalTimeSeconds>2400</TotalTimeSeconds><DistanceMeters>8000</DistanceMeters><Track>
${points.join('\n')}
</Track></Lap></Activity></Activities></TrainingCenterDatabase>
`;
  return whole.slice(0, 3000);
}

/** The local date-time text of an instant in this machine's time zone, as the program writes a GPX start. */
function localText(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}T${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}`;
}

function storedRows(dataHome) {
  return selectRows(databasePath(dataHome), 'SELECT id, start_local, distance_m, moving_time_s, relative_effort FROM activity ORDER BY start_local');
}

const refusedList = (session) =>
  session.execute(`return [...(document.querySelector('ul[aria-label="Files that couldn\\'t be read"]')?.querySelectorAll('li') ?? [])].map((li) => li.textContent)`);

async function refusalsShown(session, count) {
  await session.waitFor(
    `return document.querySelector('ul[aria-label="Files that couldn\\'t be read"]')?.querySelectorAll('li').length === ${count}`,
    `${count} refused files listed`,
    60000,
  );
  return refusedList(session);
}

/** The figure a readiness tile shows, as a number. */
async function tileFigure(session, label) {
  const text = await session.execute(
    `const tile = [...document.querySelectorAll('.readiness-tiles .tile')].find((t) => t.querySelector('.tile-label')?.textContent === ${JSON.stringify(label)}); return tile?.querySelector('.tile-value')?.textContent ?? null`,
  );
  const figure = /^[−-]?[\d,.]+$/.exec(text ?? '');
  assert.ok(figure, `${label}: ${text}`);
  return Number(figure[0].replace('−', '-').replaceAll(',', ''));
}

describe('values from outside, bounded before any figure uses them', () => {
  let dataHome;
  let folder;
  let session;
  const files = {};
  const bad = [];

  before(async () => {
    dataHome = await createDataHome();
    folder = await mkdtemp(join(tmpdir(), 'paceloom-outside-'));
    const exportDir = join(folder, 'export');
    await mkdir(exportDir);
    await writeStravaExport(exportDir, [
      { id: '7001', start: utcMorning(2), durationS: 1800, speedMps: 3, hr: 150, effort: '1,000,000' },
      { id: '7002', start: utcMorning(6), durationS: 1800, speedMps: 3, hr: 150, effort: '45' },
    ]);
    const fixtures = {
      utcFit: ['utc.fit', fitRun({ start: utcMorning(3), localTimestamp: 0 })],
      relativeFit: [
        'relative.fit',
        // The local clock of the activity message is an hour ahead of its device clock: UTC+1.
        fitRun({ start: deviceClock, timeCreated: utcMorning(4), localTimestamp: 1000 + 1800 + 3600 }),
      ],
      undatedFit: ['undated.fit', fitRun({ start: deviceClock })],
      cutTcx: ['cut.tcx', cutTcx(utcMorning(5))],
      outOfOrderGpx: ['tracks.gpx', outOfOrderGpx(utcMorning(7))],
    };
    for (const [key, [name, bytes]] of Object.entries(fixtures)) {
      files[key] = join(folder, name);
      await writeFile(files[key], bytes);
    }
    for (let i = 0; i < 14; i += 1) {
      const path = join(folder, `broken-${String(i).padStart(2, '0')}.${i % 2 === 0 ? 'tcx' : 'fit'}`);
      await writeFile(path, i % 2 === 0 ? cutTcx(utcMorning(10 + i)) : Buffer.from(`damaged bytes ${i}`));
      bad.push(path);
    }
    await seedHealthDays(dataHome, []);
    await runSql(databasePath(dataHome), settled);
    const answers = [exportDir, Object.values(files), bad];
    session = await startOn(dataHome, { env: { PACELOOM_E2E_DIALOG_ANSWERS: JSON.stringify(answers) } });
    await session.waitFor(headingIs('Where I stand'), 'the first view', 20000);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
    await rm(folder, { recursive: true, force: true });
  });

  afterEach(screenshotOnFailure(() => session));

  it('refuses the export row of an effort of 1,000,000 by name and stores the other', async () => {
    await show(session, 'Settings');
    await click(session, await findByText(session, '…or its unzipped folder'));
    await findByText(
      session,
      "1 activity read: 1 new, 0 updated, 1 unreadable; 1 activity file kept for analysis. 1 activity in total. Some files couldn't be read:",
      { timeoutMs: 30000 },
    );
    assert.deepEqual(await refusalsShown(session, 1), ['activities.csv, activity 7001: relative effort 1000000 is outside 0 – 60000']);
    const rows = await storedRows(dataHome);
    assert.deepEqual(rows.map((row) => [row.id, row.relative_effort]), [['strava:7002', 45]]);
  });

  it('stores each readable file at its true start and length, and names the others with the reason', async () => {
    await click(session, await findByText(session, 'Import activity files'));
    await findByText(
      session,
      "3 activities read: 3 new, 0 updated, 2 unreadable; 3 activity files kept for analysis. 4 activities in total. Some files couldn't be read:",
      { timeoutMs: 30000 },
    );
    assert.deepEqual(await refusalsShown(session, 2), [
      `${files.undatedFit}: unreadable FIT file: its clock counts from when the device was switched on, and it holds no date`,
      `${files.cutTcx}: the file is cut short: its TCX document does not close`,
    ]);
    const byName = Object.fromEntries((await storedRows(dataHome)).map((row) => [row.id.startsWith('strava:') ? row.id : row.start_local, row]));
    const utc = byName[`${addDays(today, -3)}T06:00:00`];
    assert.deepEqual([utc?.distance_m, utc?.moving_time_s], [5400, 1800], JSON.stringify(byName));
    const relative = byName[`${addDays(today, -4)}T07:00:00`];
    assert.deepEqual([relative?.distance_m, relative?.moving_time_s], [5400, 1800], JSON.stringify(byName));
    const tracks = byName[localText(utcMorning(7))];
    assert.ok(tracks && Math.abs(tracks.distance_m - 6004) < 10 && tracks.moving_time_s === 1799, JSON.stringify(byName));
    assert.ok(Object.keys(byName).every((start) => start.startsWith('strava:') || start >= '2000'), JSON.stringify(byName));
  });

  it('keeps Fitness, Fatigue and Form to what four half-hour runs give', async () => {
    await show(session, 'Where I stand');
    await session.waitFor("return !!document.querySelector('.readiness-tiles .tile')", 'the readiness tiles', 20000);
    for (const label of ['Fitness', 'Fatigue', 'Form']) {
      const figure = await tileFigure(session, label);
      assert.ok(Math.abs(figure) < 60, `${label} ${figure}`);
    }
  });

  it('names every one of many unreadable files in a list that can be read through and copied', async () => {
    await show(session, 'Settings');
    await click(session, await findByText(session, 'Import activity files'));
    const listed = await refusalsShown(session, bad.length);
    assert.deepEqual(
      listed,
      bad.map((path, i) => (i % 2 === 0 ? `${path}: the file is cut short: its TCX document does not close` : `${path}: not a FIT, GPX or TCX file`)),
    );
    await session.execute(`document.querySelector('ul[aria-label="Files that couldn\\'t be read"]').scrollIntoView({ block: 'center' })`);
    await findByText(session, 'Copy the list');
    await screenshotForReview(session, 'import-refused-list');
  });
});
