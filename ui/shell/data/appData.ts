/**
 * Everything the page loads from the native core, and the full reload that reads it all again: settings
 * first (with the one-time legacy defaults written back), then the six lists together, then the health
 * days, whose failure never fails the reload. Heart-rate efforts are filled in before anything is kept.
 *
 * @example
 *   const data = await loadAppData(createCommands(invoke), todayIso());
 */
import type { Activity } from '../../engine/activities/activity';
import { fillHrEfforts } from '../../engine/activities/effort';
import { maxHrSetting, restingHeartRate } from '../../engine/activities/heartRateRange';
import type { Commands } from '../../engine/commands/commands';
import { addDays } from '../../engine/dates/dates';
import { applyPlanWrite, type ChangeStep, testsByDate, testsWith, testsWithout, weekEditsWith } from '../../engine/edits/planWrites';
import { legacyDefaults } from '../../engine/model/trainingSettings';
import type { DailyHealth, FitnessTest, Plan, Settings, WeekEdits } from '../../engine/types';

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

/** Health days are read this far back. */
const healthDays = 731;

export async function loadAppData(commands: Commands, today: string): Promise<AppData> {
  const stored = await commands.getSettings();
  for (const [key, value] of Object.entries(legacyDefaults(stored))) await commands.setSetting(key, value);
  // The native core answers these one at a time in the order sent: the small reads go first, so that
  // none of them waits behind the long list of activities.
  const [settings, plan, weekEdits, tests, ignored, activities] = await Promise.all([
    commands.getSettings(),
    commands.getPlan(),
    commands.listWeekEdits(),
    commands.listFitnessTests(),
    commands.listIgnoredFindings(),
    commands.listActivities(),
  ]);
  const health = await commands.listHealth(addDays(today, -healthDays)).catch((): DailyHealth[] => []);
  return {
    activities: fillHrEfforts(activities, { max: maxHrSetting(settings), rest: restingHeartRate(health) }),
    settings,
    plan,
    weekEdits: new Map(weekEdits.map((edits) => [edits.weekStart, edits])),
    tests: testsByDate(tests),
    ignored: new Set(ignored),
    health,
  };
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
