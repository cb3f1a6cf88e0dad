/**
 * The athlete's heart-rate profile: the 30-minute threshold tests found among the runs, the highest
 * measured heart rate and the runs the athlete excluded, and the test in force on a date.
 *
 * @example
 *   lthrOn(tests, '2024-04-15')?.date === '2024-03-01'
 */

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
