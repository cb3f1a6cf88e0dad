/**
 * The Season view's forecast, worked out again only when one of its inputs changes: the computation
 * regenerates every week of the build, and the view re-renders on every hover.
 */
import { useMemo } from 'react';
import { type SeasonForecast, type SeasonForecastInput, seasonForecast } from '../../engine/forecast/seasonForecast';

export function useSeasonForecast({ plan, ctx, today, goal, editsByWeek, activities, metrics, tests }: SeasonForecastInput): SeasonForecast | null {
  return useMemo(
    () => seasonForecast({ plan, ctx, today, goal, editsByWeek, activities, metrics, tests }),
    [plan, ctx, today, goal, editsByWeek, activities, metrics, tests],
  );
}
