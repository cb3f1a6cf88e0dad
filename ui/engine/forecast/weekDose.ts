/**
 * The training dose of a week (minutes at each intensity, the longest run, weekly km) and what a block's
 * average dose does to each quality: develop, maintain or fade.
 *
 * @example
 *   blockEffect({ ...dose, thresholdMin: 24, vo2Min: 12 }, null).threshold === 'develop'
 */
import { isAtLeast } from '../checks/compare';
import type { BlockKind, Session, Zone } from '../types';
import { flattenSteps, stepDurationS } from '../workouts/workout';
import { type DoseEffect, type DoseLevels, doseRestKinds, doseThresholds, type Quality, volumeHeldRatio } from './qualities';

export interface WeekDose {
  weekStart: string;
  vo2Min: number;
  repMin: number;
  gymMin: number;
  thresholdMin: number;
  mpMin: number;
  longestMin: number;
  runKm: number;
  rideKm: number;
}

export type DoseField = Exclude<keyof WeekDose, 'weekStart'>;
export const doseFields: readonly DoseField[] = ['vo2Min', 'repMin', 'gymMin', 'thresholdMin', 'mpMin', 'longestMin', 'runKm', 'rideKm'];

const zoneFields: Partial<Record<Zone, DoseField>> = {
  I: 'vo2Min',
  test: 'vo2Min',
  hill: 'vo2Min',
  R: 'repMin',
  T: 'thresholdMin',
  H: 'thresholdMin',
  M: 'mpMin',
};

export function emptyWeekDose(weekStart: string): WeekDose {
  return { weekStart, vo2Min: 0, repMin: 0, gymMin: 0, thresholdMin: 0, mpMin: 0, longestMin: 0, runKm: 0, rideKm: 0 };
}

export function weekDose(weekStart: string, sessions: readonly Session[], vdot: number): WeekDose {
  const dose = emptyWeekDose(weekStart);
  for (const session of sessions) {
    if (session.sport === 'gym') dose.gymMin += session.durationS / 60;
    if (session.sport === 'ride') dose.rideKm += session.km;
    if (session.sport !== 'run') continue;
    dose.runKm += session.km;
    if (session.type !== 'race') dose.longestMin = Math.max(dose.longestMin, session.durationS / 60);
    for (const step of session.workout ? flattenSteps(session.workout) : []) {
      const field = zoneFields[step.zone];
      if (field) dose[field] += stepDurationS(step, vdot) / 60;
    }
  }
  return dose;
}

const rank: Record<DoseEffect, number> = { fade: 0, maintain: 1, develop: 2 };

function classify(value: number, levels: DoseLevels): DoseEffect {
  if (isAtLeast(value, levels.develop)) return 'develop';
  return isAtLeast(value, levels.maintain) ? 'maintain' : 'fade';
}

function thresholdEffect(dose: WeekDose): DoseEffect {
  const t = doseThresholds.threshold;
  const mixed = dose.thresholdMin + dose.vo2Min;
  if (isAtLeast(dose.thresholdMin, t.develop) || (isAtLeast(mixed, t.mixedDevelop) && isAtLeast(dose.thresholdMin, t.mixedMinThreshold))) {
    return 'develop';
  }
  if (isAtLeast(mixed, t.maintain)) return 'maintain';
  // Long marathon-pace work keeps threshold from fading.
  return isAtLeast(dose.mpMin, 30) ? 'maintain' : 'fade';
}

export function blockEffect(
  dose: WeekDose,
  previousRunKm: number | null,
  durability: DoseLevels = doseThresholds.durability,
): Record<Quality, DoseEffect> {
  const repetition = classify(dose.repMin, doseThresholds.speed);
  const strength = classify(dose.gymMin, doseThresholds.strength);
  const ratio = previousRunKm !== null && previousRunKm > 0 ? dose.runKm / previousRunKm : 1;
  return {
    vo2max: classify(dose.vo2Min, doseThresholds.vo2max),
    speed: rank[strength] > rank[repetition] ? strength : repetition,
    threshold: thresholdEffect(dose),
    durability: classify(dose.longestMin, durability),
    endurance: classify(ratio, doseThresholds.endurance),
  };
}

export function volumeHeld(kind: BlockKind, runKm: number, previousRunKm: number | null): boolean {
  if (doseRestKinds.includes(kind)) return false;
  if (previousRunKm === null || previousRunKm <= 0) return true;
  return isAtLeast(runKm, volumeHeldRatio * previousRunKm);
}
