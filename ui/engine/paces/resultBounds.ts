/**
 * The one plausibility rule for a result over a distance: a race result, the reference result behind the
 * training paces and a goal's target time. It is the rule the native store applies to race results, so a
 * form that passes it is never refused by the store afterwards: a positive time, and over a known distance
 * an average speed from 0.8 to 7.0 m/s.
 *
 * @example
 *   implausibleResult('5K', 5000, 1)      === '5K in 0 min isn't a plausible result'
 *   implausibleResult('5K', 5000, 1148)   === null
 *   implausibleResult('Ride', null, 3600) === null     // no distance: only the time is checked
 */

export const resultSpeedBounds = { minMps: 0.8, maxMps: 7.0 } as const;

/** True for a positive time and, over a known positive distance, a speed within the store's bounds. */
export function isPlausibleResult(distanceM: number | null, seconds: number): boolean {
  if (!(seconds > 0) || !Number.isFinite(seconds)) return false;
  if (distanceM === null || !(distanceM > 0)) return true;
  const speed = distanceM / seconds;
  return speed >= resultSpeedBounds.minMps && speed <= resultSpeedBounds.maxMps;
}

/** Whole minutes as the store writes them: an exact half goes to the even neighbour (90.5 → 90). */
function storeMinutes(seconds: number): number {
  const minutes = seconds / 60;
  const down = Math.floor(minutes);
  const rest = minutes - down;
  if (rest === 0.5) return down % 2 === 0 ? down : down + 1;
  return Math.round(minutes);
}

/** The store's refusal, "{name} in {minutes} min isn't a plausible result", or null for a plausible result. */
export function implausibleResult(name: string, distanceM: number | null, seconds: number): string | null {
  if (isPlausibleResult(distanceM, seconds)) return null;
  const minutes = Number.isFinite(seconds) ? storeMinutes(Math.max(0, seconds)) : 0;
  return `${name} in ${minutes} min isn't a plausible result`;
}
