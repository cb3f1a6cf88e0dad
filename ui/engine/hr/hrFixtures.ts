/** Runs and their per-run metrics for heart-rate tests: plain defaults that a test overrides where it matters. */
import { makeActivity } from '../activities/activityFixtures';
import type { Activity } from '../activities/activity';
import type { ActivityMetrics } from '../metrics/activityMetrics';

export function makeMetrics(fields: Partial<ActivityMetrics> = {}): ActivityMetrics {
  return {
    version: 2,
    durationS: 3000,
    distanceM: 10000,
    bestDistances: [],
    bestDurations: [],
    decouplingPct: null,
    steady: true,
    fadePct: null,
    hrHist: null,
    hrMax5s: null,
    best30: null,
    ...fields,
  };
}

/** A run on a date (07:00 local), with an id made from its date unless one is given. */
export function runOn(date: string, fields: Partial<Activity> = {}): Activity {
  return makeActivity({ id: `garmin:${date}`, startLocal: `${date}T07:00:00`, ...fields });
}

/** Metrics whose best 30 minutes give a threshold test. */
export function testMetrics(hrLast20: number | null, fields: Partial<ActivityMetrics> = {}): ActivityMetrics {
  return makeMetrics({ best30: { startS: 600, distanceM: 7400, hrLast20 }, ...fields });
}
