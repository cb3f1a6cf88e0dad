/**
 * The laps of a recorded run lined up with the steps of its planned workout (a watch that followed the
 * workout writes one lap per step), each work step judged against its zone's pace range.
 *
 * @example
 *   compareLapsToSteps(sixStepWorkout, sevenLapsEndingWith20s, 50)?.length === 6
 */
import type { FileLap } from '../files/types';
import { roundHalfUp } from '../numbers/rounding';
import { zonePace } from '../paces/paces';
import type { PaceRange, StepKind, Workout, WorkoutStep, Zone } from '../types';
import { flattenSteps, isRepeat, stepDistanceM, stepDurationS } from '../workouts/workout';

/** How far outside its target range a lap may be and still count as on target, in seconds per km. */
export const lapVerdictToleranceS = 5;

export type LapVerdict = 'fast' | 'slow' | 'on';

export interface StepResult {
  kind: StepKind;
  zone: Zone;
  plannedM: number;
  plannedS: number;
  target: PaceRange | null;
  lapM: number;
  lapS: number;
  lapPace: number | null;
  lapHr: number | null;
  verdict: LapVerdict | null;
}

export type StepGroup =
  | { kind: 'repeat'; times: number; work: StepResult[]; other: StepResult[] }
  | { kind: 'single'; step: StepResult };

// Stopping the watch after the last step often leaves a short extra lap of walking or standing.
const strayLapMaxS = 30;
const strayLapMaxM = 100;

function withoutStrayLap(laps: readonly FileLap[], stepCount: number): readonly FileLap[] {
  const last = laps.at(-1);
  const isStray = last !== undefined && (last.timerS < strayLapMaxS || last.distanceM < strayLapMaxM);
  return laps.length === stepCount + 1 && isStray ? laps.slice(0, -1) : laps;
}

function verdictOf(step: WorkoutStep, target: PaceRange | null, lapPace: number | null): LapVerdict | null {
  if (step.kind !== 'work' || target === null || lapPace === null) return null;
  if (lapPace < target.fast - lapVerdictToleranceS) return 'fast';
  if (lapPace > target.slow + lapVerdictToleranceS) return 'slow';
  return 'on';
}

function stepResult(step: WorkoutStep, lap: FileLap, vdot: number): StepResult {
  const target = step.zone === 'hill' || step.zone === 'test' ? null : zonePace(step.zone, vdot);
  const lapPace = lap.timerS > 0 && lap.distanceM > 0 ? (lap.timerS / lap.distanceM) * 1000 : null;
  return {
    kind: step.kind,
    zone: step.zone,
    plannedM: roundHalfUp(stepDistanceM(step, vdot)),
    plannedS: roundHalfUp(stepDurationS(step, vdot)),
    target,
    lapM: roundHalfUp(lap.distanceM),
    lapS: roundHalfUp(lap.timerS),
    lapPace,
    lapHr: lap.avgHr,
    verdict: verdictOf(step, target, lapPace),
  };
}

/** One result per step, or null when the laps do not line up with the steps one to one. */
export function compareLapsToSteps(workout: Workout, laps: readonly FileLap[], vdot: number): StepResult[] | null {
  const steps = flattenSteps(workout);
  const paired = withoutStrayLap(laps, steps.length);
  if (steps.length < 2 || paired.length !== steps.length) return null;
  return steps.map((step, i) => stepResult(step, paired[i], vdot));
}

/** The results regrouped as the workout is written: each repeat's work steps apart from its recoveries. */
export function groupStepResults(workout: Workout, results: readonly StepResult[]): StepGroup[] {
  const groups: StepGroup[] = [];
  let cursor = 0;
  for (const step of workout.steps) {
    if (isRepeat(step)) {
      const rounds = results.slice(cursor, cursor + step.times * step.steps.length);
      cursor += rounds.length;
      groups.push({
        kind: 'repeat',
        times: step.times,
        work: rounds.filter((result) => result.kind === 'work'),
        other: rounds.filter((result) => result.kind !== 'work'),
      });
    } else if (cursor < results.length) {
      groups.push({ kind: 'single', step: results[cursor] });
      cursor += 1;
    }
  }
  return groups;
}
