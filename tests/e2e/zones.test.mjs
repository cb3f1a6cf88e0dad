// The heart-rate zone cards of "Where I stand" in the real program, on runs measured from their own FIT
// files: twelve weeks of runs with heart rate, two of them 30′ threshold tests, imported with their files
// under real activity ids so the page's metrics pass reads them. The zones come from the latest test and
// the time in each zone from the measured runs; screenshots of both cards in both themes are kept when
// asked for.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { Encoder, Profile } from '../../ui/node_modules/@garmin/fitsdk/src/index.js';
import { callFromPage } from './bridge.mjs';
import { createDataHome, removeDataHome, startOn } from './data.mjs';
import { reloadPage, screenshotForReview, screenshotOnFailure } from './page.mjs';

const dayMs = 86_400_000;
const isoDaysAgo = (days) => new Date(Date.now() - days * dayMs).toISOString().slice(0, 10);

/**
 * A run in phases of `{ s, speedMps, hr }`, one record a second; the heart rate sways ±2 bpm so a phase
 * is not one flat line.
 */
function phasedRunFit(start, phases) {
  const encoder = new Encoder();
  const at = (t) => new Date(start.getTime() + t * 1000);
  encoder.onMesg(Profile.MesgNum.FILE_ID, { manufacturer: 'development', product: 1, timeCreated: start, type: 'activity' });
  let t = 0;
  let distance = 0;
  let peak = 0;
  for (const phase of phases) {
    for (let i = 0; i < phase.s; i++, t++) {
      const hr = Math.round(phase.hr + 2 * Math.sin(t / 45));
      peak = Math.max(peak, hr);
      distance += phase.speedMps;
      encoder.onMesg(Profile.MesgNum.RECORD, { timestamp: at(t), distance, enhancedSpeed: phase.speedMps, heartRate: hr });
    }
  }
  const avgHr = Math.round(phases.reduce((sum, phase) => sum + phase.hr * phase.s, 0) / t);
  encoder.onMesg(Profile.MesgNum.SESSION, {
    timestamp: at(t),
    startTime: start,
    sport: 'running',
    totalDistance: distance,
    totalTimerTime: t,
    totalElapsedTime: t,
    avgHeartRate: avgHr,
    maxHeartRate: peak,
  });
  return { bytes: encoder.close(), durationS: t, distanceM: distance, avgHr, maxHr: peak };
}

const easy = (minutes, hr = 138) => ({ s: minutes * 60, speedMps: 2.9, hr });

// What each weekday holds, twelve weeks back; two of the Tuesdays are 30′ threshold tests (LTHR 166,
// then 169), one Friday of hill repeats reaches 187 bpm, above the max HR setting.
function weekOfRuns(weeksAgo) {
  const runs = [
    { day: 1, name: 'Easy run', phases: [easy(45, 136 + (weeksAgo % 4) * 3)] },
    { day: 3, name: 'Tempo run', phases: [easy(15), { s: 25 * 60, speedMps: 3.7, hr: 156 }, easy(10)] },
    { day: 5, name: 'Hill repeats', phases: [easy(20), { s: 12 * 60, speedMps: 3.4, hr: weeksAgo === 3 ? 185 : 176 }, easy(15, 142)] },
    { day: 6, name: 'Long run', phases: [easy(100, 141)] },
  ];
  if (weeksAgo === 9 || weeksAgo === 2) {
    const lthr = weeksAgo === 9 ? 166 : 169;
    runs.push({ day: 2, name: 'Threshold test', phases: [easy(15), { s: 30 * 60, speedMps: 4.0, hr: lthr }, easy(10)] });
  } else {
    runs.push({ day: 2, name: 'Intervals', phases: [easy(15), { s: 20 * 60, speedMps: 4.2, hr: 167 }, easy(10)] });
  }
  return runs.map((run) => ({ ...run, date: isoDaysAgo(weeksAgo * 7 + 7 - run.day) }));
}

/** The runs of the last twelve weeks as import items with their FIT files written into `folder`. */
async function measuredRuns(folder) {
  const items = [];
  let number = 7000;
  for (let weeksAgo = 11; weeksAgo >= 0; weeksAgo--) {
    for (const run of weekOfRuns(weeksAgo)) {
      if (run.date >= isoDaysAgo(0)) continue;
      number += 1;
      const fit = phasedRunFit(new Date(`${run.date}T07:00:00Z`), run.phases);
      const file = join(folder, `${number}.fit`);
      await writeFile(file, fit.bytes);
      const row = {
        id: `strava:${number}`,
        start_local: `${run.date}T07:00:00`,
        sport_type: 'Run',
        name: run.name,
        distance_m: Math.round(fit.distanceM),
        moving_time_s: fit.durationS,
        elapsed_time_s: fit.durationS,
        avg_hr: fit.avgHr,
        max_hr: fit.maxHr,
        source: 'strava-export',
      };
      items.push({ row, file });
    }
  }
  return items;
}

const zoneCards = "return ['.hr-zones-card', '.time-in-zones-card'].map((s) => document.querySelector(s)?.textContent ?? null)";

// Runs are measured newest first: the zones show once the latest test is in, the test list once both
// are, and the time in zones counts a run without heart rate until its file is read.
async function showZoneCards(session) {
  await session.waitFor(
    `const summary = document.querySelector('.lthr-tests summary')?.textContent ?? '';
     const times = document.querySelector('.time-in-zones-card .chart-subtitle')?.textContent ?? '';
     return summary.startsWith('2 tests used') && / over 60 runs\./.test(times);`,
    'the zone cards with every run measured',
    90000,
  );
}

async function screenshotsOfTheCards(session, theme) {
  await session.execute("document.querySelector('.lthr-tests').open = true");
  for (const [name, selector] of [['zones', '.hr-zones-card'], ['time-in-zones', '.time-in-zones-card']]) {
    await session.execute(`document.querySelector('${selector}').scrollIntoView({ block: 'start' })`);
    await screenshotForReview(session, `${name}-${theme}`);
  }
}

describe('the heart-rate zone cards on measured runs', () => {
  let dataHome;
  let files;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    files = await mkdtemp(join(tmpdir(), 'paceloom-fit-'));
    session = await startOn(dataHome);
    const answer = await callFromPage(session, 'import_activity_items', { archive: null, items: await measuredRuns(files) });
    assert.equal(answer.status, 200, answer.body);
    assert.equal(JSON.parse(answer.body).files, 60, answer.body);
    for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1'], ['hr_max', '182'], ['theme', 'dark']]) {
      await callFromPage(session, 'set_setting', { key, value });
    }
    await reloadPage(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
    await rm(files, { recursive: true, force: true });
  });

  afterEach(screenshotOnFailure(() => session));

  it('takes the zones from the latest test and shows the measured minutes in each zone', async () => {
    await showZoneCards(session);
    const [zones, times] = await session.execute(zoneCards);
    assert.match(zones, /threshold heart rate of 169 bpm \(.+ test; 166 at the test before\)/);
    assert.match(zones, /settings say 182\. Use 18[5-7]/, 'the measured maximum above the setting is offered');
    const bars = await session.execute(
      "return [...document.querySelectorAll('.time-in-zones-card .zone-bar')].map((bar) => [...bar.children].map((cell) => cell.textContent))",
    );
    assert.deepEqual(bars.map(([zone]) => zone), ['Z1', 'Z2', 'Z3', 'Z4', 'Z5a', 'Z5b', 'Z5c']);
    const measured = bars.filter(([, , , minutes]) => minutes !== '0′');
    assert.ok(measured.length >= 4, `minutes in several zones: ${JSON.stringify(bars)}`);
    assert.match(times, /^Time in heart-rate zones\d+ % easy · \d+ % moderate · \d+ % hard/);
    assert.match(times, /Running, last 12 weeks: \d+ h \d\d over 60 runs\./);
  });

  it('looks right in both themes', async () => {
    await showZoneCards(session);
    await screenshotsOfTheCards(session, 'dark');
    await callFromPage(session, 'set_setting', { key: 'theme', value: 'light' });
    await reloadPage(session);
    await showZoneCards(session);
    await screenshotsOfTheCards(session, 'light');
  });
});
