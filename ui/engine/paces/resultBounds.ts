/**
 * The one plausibility rule for a result over a distance: a race result, the reference result behind the
 * training paces and a goal's target time. It is the rule the native store applies to race results, so a
 * form that passes it is never refused by the store afterwards: a positive time, and over a known distance
 * an average speed from 0.8 to 7.0 m/s.
 *
 * @example
 *   implausibleResult('5K', 5000, 150)    === "5K in 2:30 isn't a plausible result."
 *   implausibleResult('5K', 5000, 1148)   === null
 *   implausibleResult('Ride', null, 3600) === null     // no distance: only the time is checked
 */

import { formatTime } from '../dates/durations';

export const resultSpeedBounds = { minMps: 0.8, maxMps: 7.0 } as const;

/** True for a positive time and, over a known positive distance, a speed within the store's bounds. */
export function isPlausibleResult(distanceM: number | null, seconds: number): boolean {
  if (!(seconds > 0) || !Number.isFinite(seconds)) return false;
  if (distanceM === null || !(distanceM > 0)) return true;
  const speed = distanceM / seconds;
  return speed >= resultSpeedBounds.minMps && speed <= resultSpeedBounds.maxMps;
}

/**
 * The refusal, "{name} in {time} isn't a plausible result.", or null for a plausible result. The time is
 * written as typed (2:30, not the whole minutes the store would name).
 */
export function implausibleResult(name: string, distanceM: number | null, seconds: number): string | null {
  if (isPlausibleResult(distanceM, seconds)) return null;
  return `${name} in ${formatTime(Number.isFinite(seconds) ? Math.max(0, seconds) : 0)} isn't a plausible result.`;
}

/**
 * The refusal of a result for a race still ahead ("Spring 10K is still ahead: its result can be entered from
 * its race day on."), or null once the race day has come. The store applies the same rule with its own day.
 */
export function resultAheadRefusal(name: string, raceDate: string, today: string): string | null {
  return raceDate > today ? `${name} is still ahead: its result can be entered from its race day on.` : null;
}
