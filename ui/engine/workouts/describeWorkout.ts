/**
 * A title for a workout the user edited in the step editor, written from its steps rather than from the
 * format it was built with.
 *
 * @example
 *   describeWorkout('intervals', { steps: [repeat(5, [work I 1000 m, jog 400 m])] }, 50) === 'Intervals 5×1 km @ I'
 */
import { distanceLabel, durationLabel, label, roundHalfKm, short } from './sessionParts';
import { roundHalfUp } from '../numbers/rounding';
import type { SessionType, Workout, WorkoutStep } from '../types';
import { flattenSteps, isRepeat, stepDistanceM, workoutTotals } from './workout';

function stepLengthLabel(step: WorkoutStep): string {
  if (step.distanceM !== undefined) return distanceLabel(step.distanceM);
  return durationLabel(roundHalfUp(step.durationS ?? 0));
}

export function describeWorkout(type: SessionType, workout: Workout, vdot: number): string {
  const name = label(type);
  const firstRepeat = workout.steps.find(isRepeat);
  const firstWork = firstRepeat?.steps.find((step) => step.kind === 'work');
  if (firstRepeat && firstWork && type !== 'strides') {
    return `${name} ${firstRepeat.times}×${stepLengthLabel(firstWork)} @ ${short(firstWork.zone)}`;
  }
  const totalKm = roundHalfKm(workoutTotals(workout, vdot).distanceM / 1000);
  if (type === 'strides' && firstRepeat) return `Easy ${totalKm} km + ${firstRepeat.times} strides`;
  const quality = flattenSteps(workout).filter((step) => step.kind === 'work' && step.zone !== 'E');
  if (quality.length === 0) return `${name} ${totalKm} km`;
  const zone = quality[0].zone;
  const zoneKm = roundHalfKm(
    quality.filter((step) => step.zone === zone).reduce((sum, step) => sum + stepDistanceM(step, vdot), 0) / 1000,
  );
  if (type === 'long') return `Long run ${totalKm} km (last ${zoneKm} @ ${short(zone)})`;
  if (type === 'test') return `${name}: ${stepLengthLabel(quality[0])} all-out`;
  return `${name} ${zoneKm} km @ ${short(zone)}`;
}
