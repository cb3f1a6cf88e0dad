/**
 * Everything the page loads from the native core, and the full reload that reads it all again: the
 * settings, the six lists and the health days together (the settings' one-time legacy defaults written back
 * once they are in); the health days' failure never fails the reload. Heart-rate efforts are filled in
 * before anything is kept. The work over every activity runs a part at a time (slicedWork), so the window
 * answers input while years of activities are built, and the totals over all of them that the first screen
 * reads (the training state's part, the weekly actuals) are worked out in tasks of their own before it asks.
 * A stored record the page cannot use (a date outside its calendar, a record the core could not read) is
 * left out and counted by kind, never a reason for the load to fail.
 *
 * @example
 *   const { data, leftOut } = await loadAppData(createCommands(invoke), todayIso());
 */
import type { Activity } from '../../engine/activities/activity';
import { hrEffortFill } from '../../engine/activities/effort';
import { maxHrSetting, restingHeartRate } from '../../engine/activities/heartRateRange';
import type { Commands } from '../../engine/commands/commands';
import { applyPlanWrite, type ChangeStep, testsByDate, testsWith, testsWithout, weekEditsWith } from '../../engine/edits/planWrites';
import { weeklyActuals } from '../../engine/model/load';
import { activityTraining } from '../../engine/model/trainingModel';
import { legacyDefaults } from '../../engine/model/trainingSettings';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { DailyHealth, FitnessTest, Plan, Settings, StoredMetrics, WeekEdits } from '../../engine/types';
import { pageSlicing, slicedMap, type Slicing } from '../../platform/slicedWork';
import { currentMetrics } from '../metrics/metricsPass';
import { healthFrom } from './startupReads';
import { addLeftOut, type LeftOut, usableHealth, usableIgnored, usablePlan, usableTests, usableWeekEdits } from './usableData';

export interface AppData {
  /** Null until the first reload has finished. */
  activities: Activity[] | null;
  settings: Settings;
  plan: Plan | null;
  /** By Monday. */
  weekEdits: ReadonlyMap<string, WeekEdits>;
  /** Ordered by date. */
  tests: FitnessTest[];
  ignored: ReadonlySet<string>;
  health: DailyHealth[];
  /** The run metrics the core keeps, as read with the rest, so that the data are first drawn with them. */
  storedMetrics?: ReadonlyMap<string, ActivityMetrics>;
}

export const initialAppData: AppData = {
  activities: null,
  settings: {},
  plan: null,
  weekEdits: new Map(),
  tests: [],
  ignored: new Set(),
  health: [],
};

export interface LoadedData {
  data: AppData;
  /** Stored records left out because the page cannot use them, by kind. */
  leftOut: LeftOut;
}

/**
 * The stored settings, with the one-time legacy defaults written back first where they are missing. They go
 * in one write with their marker, so that a refused one leaves them all to the next load.
 */
async function settingsWithDefaults(commands: Commands): Promise<Settings> {
  const stored = await commands.getSettings();
  const defaults = Object.entries(legacyDefaults(stored)).map(([key, value]) => ({ key, value }));
  if (defaults.length === 0) return stored;
  await commands.setSettings(defaults);
  return commands.getSettings();
}

export async function loadAppData(commands: Commands, today: string, slicing: Slicing = pageSlicing): Promise<LoadedData> {
  const mapItems = slicedMap(slicing);
  // The native core answers these one at a time in the order sent: the small reads go first, so that
  // none of them waits behind the long list of activities, and none waits for the settings' defaults.
  // The health days need nothing of the others; their failure leaves them empty and the reload goes on.
  const [settings, storedPlan, storedWeekEdits, storedTests, storedIgnored, storedHealth, listed, metrics] = await Promise.all([
    settingsWithDefaults(commands),
    commands.getPlan(),
    commands.listWeekEdits(),
    commands.listFitnessTests(),
    commands.listIgnoredFindings(),
    commands.listHealth(healthFrom(today)).catch((): (DailyHealth | null)[] => []),
    commands.listActivities(mapItems),
    commands.listActivityMetrics().catch((): StoredMetrics[] => []),
  ]);
  const plan = usablePlan(storedPlan);
  const weekEdits = usableWeekEdits(storedWeekEdits);
  const tests = usableTests(storedTests);
  const usedHealth = usableHealth(storedHealth);
  const ignored = usableIgnored(storedIgnored);
  const range = { max: maxHrSetting(settings), rest: restingHeartRate(usedHealth.value) };
  const activities = await mapItems(listed.activities, hrEffortFill(listed.activities, range));
  // The totals over every activity that the first screen reads, each in a task of its own: the daily and
  // weekly ones (one pass), then the training state's part, which finds the daily ones made. Each is kept
  // per list.
  for (const totals of [weeklyActuals, activityTraining]) {
    await slicing.yieldToPage();
    totals(activities);
  }
  const data: AppData = {
    activities,
    settings,
    plan: plan.value,
    weekEdits: new Map(weekEdits.value.map((edits) => [edits.weekStart, edits])),
    tests: testsByDate(tests.value),
    ignored: new Set(ignored.value),
    health: usedHealth.value,
    storedMetrics: currentMetrics(metrics),
  };
  const leftOut = [{ activity: listed.leftOut }, plan.leftOut, weekEdits.leftOut, tests.leftOut, usedHealth.leftOut, ignored.leftOut];
  return { data, leftOut: leftOut.reduce(addLeftOut, {}) };
}

/** The data as it stands once a write is stored; the plan changes only when one is loaded. */
export function withStep(data: AppData, step: ChangeStep): AppData {
  switch (step.kind) {
    case 'saveWeekEdits':
      return { ...data, weekEdits: weekEditsWith(data.weekEdits, step.edits) };
    case 'saveTest':
      return { ...data, tests: testsWith(data.tests, step.test) };
    case 'deleteTest':
      return { ...data, tests: testsWithout(data.tests, step.id) };
    case 'planChange':
      return data.plan === null ? data : { ...data, plan: step.writes.reduce(applyPlanWrite, data.plan) };
    default:
      return data.plan === null ? data : { ...data, plan: applyPlanWrite(data.plan, step) };
  }
}

export function withIgnored(data: AppData, findingId: string, ignored: boolean): AppData {
  const next = new Set(data.ignored);
  if (ignored) next.add(findingId);
  else next.delete(findingId);
  return { ...data, ignored: next };
}
