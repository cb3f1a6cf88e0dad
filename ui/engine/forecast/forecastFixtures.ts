/**
 * A season forecast's input for tests: the example plan towards a sub-3 spring marathon, read on
 * 18 Feb 2026, with one threshold test planned. Each call builds it anew, so a test may change it.
 */
import { examplePlan, makeContext } from '../week/weekFixtures';
import type { SeasonForecastInput } from './seasonForecast';

export function exampleForecastInput(): SeasonForecastInput {
  return {
    plan: examplePlan,
    ctx: makeContext(),
    today: '2026-02-18',
    goal: { label: 'Sub 3', targetTimeS: 10_800, raceName: 'Spring Marathon', date: '2026-04-12', distanceM: 42_195 },
    editsByWeek: new Map(),
    activities: [],
    metrics: new Map(),
    tests: [{ date: '2026-02-25', distanceM: 7000 }],
  };
}
