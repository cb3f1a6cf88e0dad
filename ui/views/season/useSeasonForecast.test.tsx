import { renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { seasonForecast, type SeasonForecastInput, weekSessionCache } from '../../engine/forecast/seasonForecast';
import { trainingProfile } from '../../engine/shape/trainingProfile';
import { exampleForecastInput } from '../../engine/forecast/forecastFixtures';
import { weekSessions } from '../../engine/week/weekSessions';
import { useSeasonForecast } from './useSeasonForecast';

vi.mock('../../engine/shape/trainingProfile', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../../engine/shape/trainingProfile')>();
  return { ...actual, trainingProfile: vi.fn(actual.trainingProfile) };
});
vi.mock('../../engine/week/weekSessions', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../../engine/week/weekSessions')>();
  return { ...actual, weekSessions: vi.fn(actual.weekSessions) };
});

// The steps outlive the hook: each test starts from activities of its own, which no earlier test's steps read.
let input: SeasonForecastInput;

const render = () => renderHook((props: SeasonForecastInput) => useSeasonForecast(props), { initialProps: input });

describe('useSeasonForecast', () => {
  beforeEach(() => {
    input = exampleForecastInput();
    vi.mocked(trainingProfile).mockClear();
    vi.mocked(weekSessions).mockClear();
  });

  it('answers what the pure computation answers, and nothing without a goal', () => {
    expect(render().result.current).toEqual(seasonForecast(input));
    expect(renderHook(() => useSeasonForecast({ ...input, goal: null })).result.current).toBeNull();
  });

  it('keeps the whole forecast for the same inputs, even with an equal goal built anew', () => {
    const { result, rerender } = render();
    const first = result.current;
    rerender({ ...input, goal: { ...input.goal! } });
    expect(result.current).toBe(first);
    expect(trainingProfile).toHaveBeenCalledTimes(1);
  });

  it('finds the steps of an earlier view with the same inputs and weeks: a visit after the first works out none of them again', () => {
    const sessionsOf = weekSessionCache(input.plan, input.ctx, input.editsByWeek);
    const visit = () => renderHook(() => useSeasonForecast(input, sessionsOf));
    const first = visit();
    const forecast = first.result.current;
    const weeksBuilt = vi.mocked(weekSessions).mock.calls.length;
    first.unmount();
    expect(visit().result.current).toEqual(forecast);
    expect(trainingProfile).toHaveBeenCalledTimes(1);
    expect(vi.mocked(weekSessions).mock.calls.length).toBe(weeksBuilt);
  });

  it('keeps today’s levels when only the week edits change', () => {
    const { rerender } = render();
    const weeksBuilt = vi.mocked(weekSessions).mock.calls.length;
    rerender({ ...input, editsByWeek: new Map() });
    expect(trainingProfile).toHaveBeenCalledTimes(1);
    expect(vi.mocked(weekSessions).mock.calls.length).toBe(2 * weeksBuilt);
  });

  it('keeps the generated weeks when only the activities change', () => {
    const { rerender } = render();
    const weeksBuilt = vi.mocked(weekSessions).mock.calls.length;
    rerender({ ...input, activities: [] });
    expect(trainingProfile).toHaveBeenCalledTimes(2);
    expect(vi.mocked(weekSessions).mock.calls.length).toBe(weeksBuilt);
  });
});
