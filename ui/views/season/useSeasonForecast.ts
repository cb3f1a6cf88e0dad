/**
 * The Season view's forecast, worked out again only when one of its inputs changes: the computation
 * reads every week of the build, and the view re-renders on every hover. Each step is kept until its own
 * inputs change, so a week edit leaves today's levels alone and a new activity the plan's weeks.
 */
import { useMemo } from 'react';
import { mondayOf } from '../../engine/dates/dates';
import {
  forecastBlocks,
  forecastNeeds,
  forecastResult,
  type SeasonForecast,
  type SeasonForecastInput,
  type SessionsOf,
  shapeProjection,
  startLevels,
  weekSessionCache,
} from '../../engine/forecast/seasonForecast';
import { qualityForecast } from '../../engine/forecast/qualityForecast';
import type { BlockDose, ShapeAt } from '../../engine/forecast/blockDoses';
import type { GoalNeeds } from '../../engine/shape/predictions';
import { resultCache } from '../../engine/identity/resultCache';

const needsOf = resultCache((targetTimeS: number, distanceM: number): GoalNeeds => forecastNeeds({ targetTimeS, distanceM }));
const startOf = resultCache(
  (hasGoal: boolean, activities: SeasonForecastInput['activities'], metrics: SeasonForecastInput['metrics'], today: string, needs: GoalNeeds) =>
    hasGoal ? startLevels(activities, metrics, today, needs) : null,
);
const shapeOf = resultCache(
  (hasGoal: boolean, activities: SeasonForecastInput['activities'], today: string, raceWeek: string, needs: GoalNeeds, sessionsOf: SessionsOf): ShapeAt | null =>
    hasGoal ? shapeProjection(activities, today, raceWeek, needs, sessionsOf) : null,
);
const blocksOf = resultCache(
  (plan: SeasonForecastInput['plan'], today: string, raceWeek: string, sessionsOf: SessionsOf, vdot: number, shapeAt: ShapeAt | null, needs: GoalNeeds): BlockDose[] =>
    shapeAt ? forecastBlocks(plan, today, raceWeek, sessionsOf, vdot, shapeAt, needs) : [],
);

/**
 * The forecast's costly steps for the input and the weeks `sessionsOf` answers: each is kept until its own
 * inputs change (a week edit leaves today's levels alone, a new activity the plan's weeks), and outlives
 * the view, so a visit finds those of the last one, or of the work done ahead (seasonWorkAhead).
 */
export function keptForecastSteps({ plan, ctx, today, goal, activities, metrics }: SeasonForecastInput, sessionsOf: SessionsOf) {
  // The goal's values, not the record, decide: a view may hand in an equal goal built anew.
  const hasGoal = goal !== null;
  const targetTimeS = goal?.targetTimeS ?? 0;
  const distanceM = goal?.distanceM ?? 0;
  const raceWeek = mondayOf(goal?.date ?? today);
  const needs = needsOf(targetTimeS, distanceM);
  const start = startOf(hasGoal, activities, metrics, today, needs);
  const shapeAt = shapeOf(hasGoal, activities, today, raceWeek, needs, sessionsOf);
  const blocks = blocksOf(plan, today, raceWeek, sessionsOf, ctx.vdot, shapeAt, needs);
  return { needs, start, shapeAt, blocks };
}

/**
 * `sharedSessionsOf`, when given, answers the weeks of the input's plan, context and edits for the whole view
 * (made anew when they change), so that the forecast and the view's rows generate each week once.
 */
export function useSeasonForecast(input: SeasonForecastInput, sharedSessionsOf?: SessionsOf): SeasonForecast | null {
  const { plan, ctx, today, editsByWeek, tests } = input;
  const sessionsOf = useMemo(
    () => sharedSessionsOf ?? weekSessionCache(plan, ctx, editsByWeek),
    [sharedSessionsOf, plan, ctx, editsByWeek],
  );
  const { needs, start, shapeAt, blocks } = keptForecastSteps(input, sessionsOf);
  const fc = useMemo(
    () => (start && shapeAt ? qualityForecast(start.levels, blocks, today, shapeAt) : []),
    [start, blocks, today, shapeAt],
  );
  return useMemo(
    () => (start ? forecastResult(needs, blocks, fc, start.shown, tests) : null),
    [start, needs, blocks, fc, tests],
  );
}
