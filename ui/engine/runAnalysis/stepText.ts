/**
 * How a workout step's amount and zone are written on the workout profile and in the step lists.
 *
 * @example
 *   formatStepDistance(1200) === '1.2 km'; formatStepDistance(404) === '400 m'
 *   formatStepDuration(95) === '1′35″'; formatStepDuration(1260) === '21′'
 */
import { roundHalfUp, roundTo } from '../numbers/rounding';
import type { Zone } from '../types';

/** The short zone names of the workout profile's pace labels. */
export const workoutZoneLabels: Readonly<Record<Zone, string>> = {
  E: 'E',
  M: 'M',
  H: 'HMP',
  T: 'T',
  I: 'I',
  R: 'R',
  jog: 'Jog',
  test: 'Test',
  hill: 'Hill',
};

/** From 1000 m in km with one decimal, below it in metres rounded to 10. */
export function formatStepDistance(metres: number): string {
  if (metres >= 1000) return `${roundTo(metres / 1000, 1).toFixed(1)} km`;
  return `${roundHalfUp(metres / 10) * 10} m`;
}

/** Under ten minutes as minutes and seconds, from ten minutes on as whole minutes. */
export function formatStepDuration(seconds: number): string {
  const whole = roundHalfUp(seconds);
  if (whole < 600) return `${Math.floor(whole / 60)}′${String(whole % 60).padStart(2, '0')}″`;
  return `${roundHalfUp(seconds / 60)}′`;
}
