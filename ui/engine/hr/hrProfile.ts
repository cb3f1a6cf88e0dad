/**
 * The athlete's heart-rate profile: the 30-minute threshold tests found among the runs, the highest
 * measured heart rate and the runs the athlete excluded, and the test in force on a date.
 *
 * A run is a test when it is named like one or falls on the date of a fitness test, and its best
 * 30 minutes carry enough heart rate; its LTHR is the mean heart rate of their last 20 minutes.
 *
 * @example
 *   const hr = heartRateProfile(activities, metrics, ['2024-03-01'], settings.hr_excluded_tests);
 *   lthrOn(hr.lthr, '2024-04-15')?.date === '2024-03-01'
 */
import type { Activity } from '../activities/activity';
import type { ActivityMetrics } from '../metrics/activityMetrics';
import { roundHalfUp } from '../numbers/rounding';

export interface LthrTest {
  /** The run's start date. */
  date: string;
  activityId: string;
  name: string;
  /** Whole bpm. */
  lthr: number;
  /** Distance of the best 30 minutes. */
  distanceM: number;
}

export interface MaxHrRecord {
  bpm: number;
  activityId: string;
  date: string;
  name: string;
}

export interface HrProfile {
  /** Oldest first. */
  lthr: LthrTest[];
  maxHr: MaxHrRecord | null;
  excluded: ReadonlySet<string>;
}

/** The last test on or before the date; before the first test, the oldest one stands in. */
export function lthrOn(tests: readonly LthrTest[], date: string): LthrTest | null {
  if (tests.length === 0) return null;
  const day = date.slice(0, 10);
  let inForce: LthrTest | null = null;
  for (const test of tests) if (test.date <= day) inForce = test;
  return inForce ?? tests[0];
}

/** Names that mark a run as a threshold test; they also keep test runs out of the easy-run check. */
export const lthrTestNamePattern = /fitness test|threshold test|lthr|30\s?(?:min|′|')\s*test|test 30/i;

function startDate(activity: Activity): string {
  return activity.startLocal.slice(0, 10);
}

/** Sorted by date, oldest first; runs of one date keep their given order. */
export function findLthrTests(
  activities: readonly Activity[],
  metrics: ReadonlyMap<string, ActivityMetrics>,
  testDates: readonly string[],
  excluded: ReadonlySet<string>,
): LthrTest[] {
  const dates = new Set(testDates.map((date) => date.slice(0, 10)));
  const tests: LthrTest[] = [];
  for (const activity of activities) {
    if (activity.sport !== 'run' || excluded.has(activity.id)) continue;
    if (!lthrTestNamePattern.test(activity.name) && !dates.has(startDate(activity))) continue;
    const best30 = metrics.get(activity.id)?.best30;
    if (best30?.hrLast20 == null) continue;
    tests.push({
      date: startDate(activity),
      activityId: activity.id,
      name: activity.name,
      lthr: roundHalfUp(best30.hrLast20),
      distanceM: best30.distanceM,
    });
  }
  return tests.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

/** Excluded test runs still count: the exclusion is about their LTHR, not about the heart rate reached. */
export function measuredMaxHr(
  activities: readonly Activity[],
  metrics: ReadonlyMap<string, ActivityMetrics>,
): MaxHrRecord | null {
  let best: MaxHrRecord | null = null;
  for (const activity of activities) {
    if (activity.sport !== 'run') continue;
    const bpm = metrics.get(activity.id)?.hrMax5s ?? 0;
    if (bpm > 0 && (best === null || bpm > best.bpm)) {
      best = { bpm, activityId: activity.id, date: startDate(activity), name: activity.name };
    }
  }
  return best;
}

/** The stored exclusions; anything but a JSON array of ids counts as none, so no stored text breaks a view. */
function parseExcludedTests(text: string | null | undefined): Set<string> {
  let value: unknown;
  try {
    value = JSON.parse(text || '[]');
  } catch {
    return new Set();
  }
  const isIdList = Array.isArray(value) && value.every((id) => typeof id === 'string');
  return new Set(isIdList ? (value as string[]) : []);
}

export function heartRateProfile(
  activities: readonly Activity[],
  metrics: ReadonlyMap<string, ActivityMetrics>,
  testDates: readonly string[],
  excludedText?: string | null,
): HrProfile {
  const excluded = parseExcludedTests(excludedText);
  return {
    lthr: findLthrTests(activities, metrics, testDates, excluded),
    maxHr: measuredMaxHr(activities, metrics),
    excluded,
  };
}
