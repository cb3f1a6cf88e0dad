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

/**
 * `sharedSessionsOf`, when given, answers the weeks of the input's plan, context and edits for the whole view
 * (made anew when they change), so that the forecast and the view's rows generate each week once.
 */
export function useSeasonForecast(
  { plan, ctx, today, goal, editsByWeek, activities, metrics, tests }: SeasonForecastInput,
  sharedSessionsOf?: SessionsOf,
): SeasonForecast | null {
  const sessionsOf = useMemo(
    () => sharedSessionsOf ?? weekSessionCache(plan, ctx, editsByWeek),
    [sharedSessionsOf, plan, ctx, editsByWeek],
  );
  // The goal's values, not the record, decide: a view may hand in an equal goal built anew.
  const hasGoal = goal !== null;
  const targetTimeS = goal?.targetTimeS ?? 0;
  const distanceM = goal?.distanceM ?? 0;
  const raceWeek = mondayOf(goal?.date ?? today);
  const vdot = ctx.vdot;

  const needs = useMemo(() => forecastNeeds({ targetTimeS, distanceM }), [targetTimeS, distanceM]);
  const start = useMemo(
    () => (hasGoal ? startLevels(activities, metrics, today, needs) : null),
    [hasGoal, activities, metrics, today, needs],
  );
  const shapeAt = useMemo(
    () => (hasGoal ? shapeProjection(activities, today, raceWeek, needs, sessionsOf) : null),
    [hasGoal, activities, today, raceWeek, needs, sessionsOf],
  );
  const blocks = useMemo(
    () => (shapeAt ? forecastBlocks(plan, today, raceWeek, sessionsOf, vdot, shapeAt, needs) : []),
    [plan, today, raceWeek, sessionsOf, vdot, shapeAt, needs],
  );
  const fc = useMemo(
    () => (start && shapeAt ? qualityForecast(start.levels, blocks, today, shapeAt) : []),
    [start, blocks, today, shapeAt],
  );
  return useMemo(
    () => (start ? forecastResult(needs, blocks, fc, start.shown, tests) : null),
    [start, needs, blocks, fc, tests],
  );
}
