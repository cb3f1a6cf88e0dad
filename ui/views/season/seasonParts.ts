/**
 * What the Season view works out from the data for the build it shows, each part kept while its inputs are
 * the same objects (the root hands every visit the same ones for one load): a visit finds the parts of the
 * last one, and the first visit those worked out ahead while the page was idle (seasonWorkAhead).
 */
import type { Activity } from '../../engine/activities/activity';
import type { LthrTest } from '../../engine/hr/hrProfile';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { WeekActuals } from '../../engine/model/load';
import type { PlanningContext } from '../../engine/model/loadModel';
import { planningContextOf, type TrainingState } from '../../engine/model/trainingModel';
import type { SessionsOf } from '../../engine/forecast/seasonForecast';
import { type BuildWindow, buildWindows, currentWindow, windowGoalTarget } from '../../engine/season/buildWindows';
import type { GoalTarget } from '../../engine/season/goalTargets';
import { type SeasonWeek, seasonWeeksOf } from '../../engine/season/seasonWeeks';
import { type SessionAlternative, sessionAlternatives } from '../../engine/season/sessionAlternatives';
import { type WindowWeek, windowWeeksOf } from '../../engine/season/windowWeeks';
import type { Plan, WeekEdits } from '../../engine/types';
import { keptWeekMemo } from '../../engine/week/weekSessionMemo';
import { resultCache } from '../../engine/identity/resultCache';
import { isEditableRow } from './ledgerRows';
import { selectedRow } from './seasonSelection';
import { isBuildDone } from './seasonViewTexts';
import { keptForecastSteps } from './useSeasonForecast';

export interface SeasonData {
  plan: Plan;
  training: TrainingState;
  today: string;
  editsByWeek: ReadonlyMap<string, WeekEdits>;
  actualWeeks: ReadonlyMap<string, WeekActuals>;
  activities: readonly Activity[];
  metrics: ReadonlyMap<string, ActivityMetrics>;
  /** The heart-rate profile's 30-minute tests. */
  tests: readonly LthrTest[];
}

export interface SeasonParts {
  ctx: PlanningContext;
  sessionsOf: SessionsOf;
  windows: BuildWindow[];
  shown: BuildWindow | null;
  rows: WindowWeek[];
  /** Monday -> that week's volume and flags. */
  flags: ReadonlyMap<string, SeasonWeek>;
  goal: GoalTarget | null;
  /** The shown build is over: no forecast. */
  done: boolean;
}

// The rows, the ledger's flags and the forecast read the same weeks, from the plan's own week memo: each
// is generated once for all three, and not again for the other views that show the plan's weeks.
const sessionsOfPlan = resultCache((plan: Plan, ctx: PlanningContext, editsByWeek: ReadonlyMap<string, WeekEdits>): SessionsOf => {
  const { memo } = keptWeekMemo(plan, ctx, { sameContextObject: true });
  return (monday: string) => memo.sessions(monday, editsByWeek.get(monday));
});
const windowsOfPlan = resultCache(buildWindows);
const rowsOf = resultCache(
  (plan: Plan, shown: BuildWindow, today: string, ctx: PlanningContext, sessionsOf: SessionsOf, actualWeeks: ReadonlyMap<string, WeekActuals>) =>
    windowWeeksOf(plan, shown, today, ctx, sessionsOf, (monday) => actualWeeks.get(monday)?.runKm ?? 0),
);
const flagsOf = resultCache(
  (plan: Plan, shown: BuildWindow, today: string, ctx: PlanningContext, sessionsOf: SessionsOf, actualWeeks: ReadonlyMap<string, WeekActuals>, actualDaily: SeasonData['training']['actualDaily']): ReadonlyMap<string, SeasonWeek> =>
    new Map(seasonWeeksOf(plan, shown.start, shown.end, today, ctx, sessionsOf, actualWeeks, actualDaily).map((week) => [week.weekStart, week])),
);
const goalOf = resultCache(windowGoalTarget);

/** The parts for the build chosen by id, or the current one. */
export function keptSeasonParts(data: SeasonData, chosenId: string | null): SeasonParts {
  const { plan, training, today, editsByWeek, actualWeeks } = data;
  const ctx = planningContextOf(training);
  const sessionsOf = sessionsOfPlan(plan, ctx, editsByWeek);
  const windows = windowsOfPlan(plan);
  const shown = windows.find((w) => w.id === chosenId) ?? currentWindow(windows, today);
  if (!shown) return { ctx, sessionsOf, windows, shown, rows: [], flags: new Map(), goal: null, done: false };
  const rows = rowsOf(plan, shown, today, ctx, sessionsOf, actualWeeks);
  const flags = flagsOf(plan, shown, today, ctx, sessionsOf, actualWeeks, training.actualDaily);
  const goal = goalOf(plan, shown);
  return { ctx, sessionsOf, windows, shown, rows, flags, goal, done: isBuildDone(shown, today) };
}

const alternativesByPlan = new WeakMap<Plan, Map<string, { ctx: PlanningContext; edits: WeekEdits | undefined; alternatives: SessionAlternative[] }>>();

/** A key session's alternatives, each a week generated anew: kept for the plan, context and week edits. */
export function keptAlternatives(plan: Plan, weekStart: string, ctx: PlanningContext, sessionId: string, edits: WeekEdits | undefined): SessionAlternative[] {
  let byWeek = alternativesByPlan.get(plan);
  if (!byWeek) {
    byWeek = new Map();
    alternativesByPlan.set(plan, byWeek);
  }
  const key = `${weekStart} ${sessionId}`;
  const entry = byWeek.get(key);
  if (entry?.ctx === ctx && entry.edits === edits) return entry.alternatives;
  const alternatives = sessionAlternatives(plan, weekStart, ctx, sessionId, edits);
  byWeek.set(key, { ctx, edits, alternatives });
  return alternatives;
}

/**
 * What the view's first render reads for the current build, as steps to work out ahead while the page is
 * idle, each in a task of its own: the weeks and flags, the forecast, the current week's alternatives.
 */
export function seasonWorkAhead(data: SeasonData): (() => void)[] {
  const { plan, today, editsByWeek, activities, metrics, tests } = data;
  const parts = () => keptSeasonParts(data, null);
  return [
    parts,
    () => {
      const { ctx, sessionsOf, shown, goal, done } = parts();
      if (shown) keptForecastSteps({ plan, ctx, today, goal: done ? null : goal, editsByWeek, activities, metrics, tests }, sessionsOf);
    },
    () => {
      const { ctx, rows } = parts();
      const row = selectedRow(rows, null);
      if (!row || !isEditableRow(row)) return;
      for (const session of row.keySessions) keptAlternatives(plan, row.weekStart, ctx, session.id, editsByWeek.get(row.weekStart));
    },
  ];
}
