/**
 * What the page works out from ten years of data between the last start-up answer and "Where I stand"
 * painted, step by step (not part of `npm test`):
 *
 *   cd ui && npx vite-node bench/startup-data.ts [rows-multiplier=1]
 *
 * The rows are those the page benchmark seeds (bench/page/seed.mjs), as list_activities answers them. The
 * weekly actuals, which only Season, Week and Macro plan read, are worked out after that paint.
 */
import { activityRows, fiveYearPlan, healthDays } from '../../bench/page/seed.mjs';
import { activityFromRow } from '../engine/activities/activity';
import { fillHrEfforts, rescaleGarminLoads } from '../engine/activities/effort';
import { maxHrSetting, restingHeartRate } from '../engine/activities/heartRateRange';
import { heartRateProfile } from '../engine/hr/hrProfile';
import { deriveTraining, planningContextOf } from '../engine/model/trainingModel';
import { normalizePlan } from '../engine/plan/normalizePlan';
import type { ActivityRow, DailyHealth, Plan } from '../engine/types';
import { nextKeySession } from '../engine/week/nextKeySession';
import { activitySpanText } from '../shell/data/shellTexts';
import { showsCycling } from '../views/standing/loadSection';
import { loadSummary } from '../views/standing/loadSummary';

const today = new Date().toISOString().slice(0, 10);
const multiplier = Number(process.argv[2] ?? '1');

const firstKeys = ['id', 'start_local', 'sport_type', 'name', 'distance_m', 'moving_time_s', 'elapsed_time_s',
  'elevation_gain_m', 'avg_speed_mps', 'max_speed_mps', 'avg_cadence', 'relative_effort', 'calories', 'is_commute',
  'is_trainer', 'tags'];

// As list_activities writes them: the first sixteen keys always, the last five only when present.
function rowsOf(): ActivityRow[] {
  const seeded = activityRows(today, 3652) as Record<string, unknown>[];
  const rows: ActivityRow[] = [];
  for (let copy = 0; copy < multiplier; copy++) {
    for (const [index, seededRow] of seeded.entries()) {
      const row: Record<string, unknown> = {};
      for (const key of firstKeys) row[key] = seededRow[key] ?? null;
      row.id = `${seededRow.id as string}-${copy}`;
      if (row.sport_type === 'Run' || row.sport_type === 'Ride') {
        Object.assign(row, { training_load: 40 + (index % 80), avg_hr: 135 + (index % 25), max_hr: 160 + (index % 25) });
      }
      row.source = 'strava-export';
      rows.push(row as unknown as ActivityRow);
    }
  }
  return rows;
}

const health = (healthDays(today, 3650) as Record<string, number | string>[]).map(
  (day) => ({ date: day.date, restingHr: day.resting_hr }) as unknown as DailyHealth,
);
const seededPlan = fiveYearPlan(today) as unknown as { blocks: Plan['blocks']; races: Plan['races']; goals: Plan['goals']; commuteKm: number };
const plan = normalizePlan({ blocks: seededPlan.blocks, races: seededPlan.races, goals: seededPlan.goals, commute: { kmPerWeek: seededPlan.commuteKm, exceptions: {} } });
const text = JSON.stringify(rowsOf());

function timed<T>(name: string, times: Map<string, number[]>, work: () => T): T {
  const started = performance.now();
  const result = work();
  const list = times.get(name) ?? [];
  list.push(performance.now() - started);
  times.set(name, list);
  return result;
}

const times = new Map<string, number[]>();
const rounds = Number(process.env.ROUNDS ?? '7');
for (let round = 0; round < rounds; round++) {
  const rows = timed('JSON.parse', times, () => JSON.parse(text) as ActivityRow[]);
  const mapped = timed('activityFromRow', times, () => rows.map(activityFromRow));
  const rescaled = timed('rescaleGarminLoads', times, () => rescaleGarminLoads(mapped));
  const settings = { hr_max: '' };
  const activities = timed('fillHrEfforts', times, () =>
    fillHrEfforts(rescaled, { max: maxHrSetting(settings), rest: restingHeartRate(health) }),
  );
  const training = timed('deriveTraining', times, () => deriveTraining(plan, activities, [], settings, today));
  const ctx = planningContextOf(training);
  timed('heartRateProfile', times, () => heartRateProfile(activities, new Map(), [], undefined));
  timed('nextKeySession', times, () => nextKeySession(plan, ctx, new Map(), today));
  timed('activitySpanText', times, () => activitySpanText(activities));
  timed('loadSummary', times, () => loadSummary(activities, today));
  timed('showsCycling', times, () => showsCycling(activities, plan.blocks, today));
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[values.length >> 1];
let total = 0;
for (const [name, list] of times) {
  const ms = median(list.length > 2 ? list.slice(2) : list);
  if (name !== 'JSON.parse') total += ms;
  console.log(`${name.padEnd(20)} ${ms.toFixed(1).padStart(7)} ms, first run ${list[0].toFixed(1).padStart(7)} ms`);
}
console.log(`${'total after parsing'.padEnd(20)} ${total.toFixed(1).padStart(7)} ms (${JSON.parse(text).length} rows)`);
