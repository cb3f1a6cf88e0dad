/**
 * One workout step in words, as the key-sessions list writes it, and the pace the editor converts
 * a step's amount with.
 *
 * @example
 *   describeStep({ kind: 'work', zone: 'I', durationS: 90 }, 50) === '1′30″ interval (3:55–4:03/km)'
 *   describeStep({ kind: 'work', zone: 'hill', distanceM: 400 }, 50) === '400 m uphill, by effort'
 */
import { roundHalfUp } from '../../../engine/numbers/rounding';
import { formatPaceRange, paceMid, zoneLabels, zonePace } from '../../../engine/paces/paces';
import type { WorkoutStep } from '../../../engine/types';

/** "45″", "2′", "1′30″". */
export function formatStepSeconds(seconds: number): string {
  const whole = roundHalfUp(seconds);
  if (whole < 60) return `${whole}″`;
  const minutes = Math.floor(whole / 60);
  const rest = whole % 60;
  return rest === 0 ? `${minutes}′` : `${minutes}′${String(rest).padStart(2, '0')}″`;
}

function stepAmount(step: WorkoutStep): string {
  if (step.distanceM !== undefined) {
    return step.distanceM >= 1000 ? `${step.distanceM / 1000} km` : `${step.distanceM} m`;
  }
  return formatStepSeconds(step.durationS ?? 0);
}

export function describeStep(step: WorkoutStep, vdot: number): string {
  const amount = stepAmount(step);
  if (step.zone === 'hill') return `${amount} uphill, by effort`;
  if (step.zone === 'test') return `${amount} all-out`;
  return `${amount} ${zoneLabels[step.zone].toLowerCase()} (${formatPaceRange(zonePace(step.zone, vdot))}/km)`;
}

/** The middle of the step's zone pace range, in seconds per km. */
export function stepPaceMid(step: WorkoutStep, vdot: number): number {
  return paceMid(zonePace(step.zone, vdot));
}
