/**
 * Structured workouts measured against the paces of a VDOT: a step's distance and time, the totals, the
 * running timeline and the part run faster than easy, and how much quality work one session may hold.
 *
 * @example
 *   workoutTotals({ steps: [{ kind: 'steady', zone: 'E', distanceM: 10000 }] }, 50).distanceM === 10000
 *   qualityCapKm('I', 150) === 10
 */
import { paceMid, zonePace } from '../paces/paces';
import { percentOf } from '../numbers/rounding';
import type { PaceRange, RepeatStep, SessionType, StepKind, Workout, WorkoutStep, Zone } from '../types';

export const stepKindLabels: Record<StepKind | 'repeat', string> = {
  warmup: 'Warm-up',
  work: 'Work',
  recovery: 'Recovery',
  cooldown: 'Cool-down',
  steady: 'Steady',
  repeat: 'repeat',
};

export const sessionTypeLabels: Record<SessionType, string> = {
  easy: 'Easy',
  recovery: 'Recovery run',
  strides: 'Easy + strides',
  long: 'Long run',
  mediumLong: 'Medium-long run',
  intervals: 'Intervals',
  threshold: 'Threshold',
  marathonPace: 'Marathon pace',
  halfMarathonPace: 'Half-marathon pace',
  repetitions: 'Repetitions',
  hills: 'Hill repeats',
  hillSprints: 'Easy + hill sprints',
  fartlek: 'Fartlek',
  progression: 'Progression run',
  test: 'Fitness test',
  race: 'Race',
  gym: 'Gym',
  ride: 'Ride',
  commute: 'Commute',
};

/** Zone names as titles write them. */
export const zoneShortLabels: Record<Zone, string> = {
  E: 'E',
  M: 'MP',
  H: 'HMP',
  T: 'T',
  I: 'I',
  R: 'R',
  jog: 'jog',
  test: 'all-out',
  hill: 'uphill',
};

/** The types that count as quality or key sessions. */
export const qualitySessionTypes: readonly SessionType[] = [
  'intervals',
  'threshold',
  'marathonPace',
  'halfMarathonPace',
  'repetitions',
  'hills',
  'fartlek',
  'progression',
  'test',
  'race',
];

export interface TimelineStep {
  index: number;
  kind: StepKind;
  zone: Zone;
  startS: number;
  durationS: number;
  startM: number;
  distanceM: number;
  pace: PaceRange;
  round?: { n: number; of: number };
}

export function isRepeat(step: WorkoutStep | RepeatStep): step is RepeatStep {
  return step.kind === 'repeat';
}

/** The plain steps in running order, each repeat expanded. */
export function flattenSteps(workout: Workout): WorkoutStep[] {
  return workout.steps.flatMap((step) =>
    isRepeat(step) ? Array.from({ length: step.times }, () => step.steps).flat() : [step],
  );
}

export function stepDistanceM(step: WorkoutStep, vdot: number): number {
  if (step.distanceM !== undefined) return step.distanceM;
  return ((step.durationS ?? 0) / paceMid(zonePace(step.zone, vdot))) * 1000;
}

export function stepDurationS(step: WorkoutStep, vdot: number): number {
  if (step.durationS !== undefined) return step.durationS;
  return ((step.distanceM ?? 0) / 1000) * paceMid(zonePace(step.zone, vdot));
}

export interface WorkoutTotals {
  distanceM: number;
  durationS: number;
}

function sumSteps(steps: WorkoutStep[], vdot: number): WorkoutTotals {
  return steps.reduce(
    (totals, step) => ({
      distanceM: totals.distanceM + stepDistanceM(step, vdot),
      durationS: totals.durationS + stepDurationS(step, vdot),
    }),
    { distanceM: 0, durationS: 0 },
  );
}

export function workoutTotals(workout: Workout, vdot: number): WorkoutTotals {
  return sumSteps(flattenSteps(workout), vdot);
}

/** The steps run faster than easy: every zone but `E` and `jog`. */
export function qualityTotals(workout: Workout, vdot: number): WorkoutTotals {
  return sumSteps(
    flattenSteps(workout).filter((step) => step.zone !== 'E' && step.zone !== 'jog'),
    vdot,
  );
}

export function workoutTimeline(workout: Workout, vdot: number): TimelineStep[] {
  const timeline: TimelineStep[] = [];
  let startS = 0;
  let startM = 0;
  const add = (step: WorkoutStep, round?: { n: number; of: number }) => {
    const durationS = stepDurationS(step, vdot);
    const distanceM = stepDistanceM(step, vdot);
    const entry: TimelineStep = { index: timeline.length, kind: step.kind, zone: step.zone, startS, durationS, startM, distanceM, pace: zonePace(step.zone, vdot) };
    if (round) entry.round = round;
    timeline.push(entry);
    startS += durationS;
    startM += distanceM;
  };
  for (const step of workout.steps) {
    if (!isRepeat(step)) add(step);
    else for (let n = 1; n <= step.times; n++) step.steps.forEach((inner) => add(inner, { n, of: step.times }));
  }
  return timeline;
}

/**
 * The most km of work in a zone that one session may hold for the week's km; undefined for zones
 * without a cap. With a VDOT the marathon-pace cap is also held to 110 minutes at that pace.
 */
export function qualityCapKm(zone: Zone, weekKm: number, vdot?: number): number | undefined {
  switch (zone) {
    case 'T':
      return percentOf(weekKm, 10);
    case 'I':
      return Math.min(percentOf(weekKm, 8), 10);
    case 'R':
      return Math.min(percentOf(weekKm, 5), 8);
    case 'H':
      return Math.min(percentOf(weekKm, 15), 16);
    case 'M': {
      const cap = Math.min(percentOf(weekKm, 20), 29);
      return vdot === undefined ? cap : Math.min(cap, (110 * 60) / paceMid(zonePace('M', vdot)));
    }
    default:
      return undefined;
  }
}
