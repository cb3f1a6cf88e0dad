/**
 * What every session builder shares: the day's context (`SessionSpec`), the draft it produces, and the
 * small rules for counting reps, wrapping a main set in warm-up and cool-down, and writing lengths.
 */
import { clamp, floorClean, roundHalf, roundHalfUp } from '../numbers/rounding';
import type {
  BlockFocus,
  BlockKind,
  FocusPhase,
  FocusStage,
  LongRunVariant,
  RepeatStep,
  SessionType,
  StepKind,
  Workout,
  WorkoutStep,
  Zone,
} from '../types';
import { qualityCapKm, sessionTypeLabels, zoneShortLabels } from './workout';

export interface SessionSpec {
  /** The km planned for the day. */
  dayKm: number;
  /** 0 to 1: week index / (weeks − 1), or 1 for a one-week block. */
  progress: number;
  cutback: boolean;
  blockKind: BlockKind;
  weekIndex: number;
  vdot: number;
  /** The week's planned run km. */
  weekKm?: number;
  focus?: BlockFocus;
  stage?: FocusStage;
  /** Absent in taper blocks. */
  phase?: FocusPhase;
  /** The plan level, 1 to 5. */
  band?: number;
  /** A chosen format of the library, in place of the weekly rotation. */
  formatIndex?: number;
  longVariant?: LongRunVariant;
}

export interface SessionDraft {
  title: string;
  workout: Workout;
  note?: string;
}

export const label = (type: SessionType) => sessionTypeLabels[type];
export const short = (zone: Zone) => zoneShortLabels[zone];

export function wholeMetres(km: number): number {
  return roundHalfUp(km * 1000);
}

export const roundHalfKm = roundHalf;

/** The session's week, or the day's km times `daysFactor` when the week is not known. */
export function weekKmOf(sessionSpec: SessionSpec, daysFactor: number): number {
  return sessionSpec.weekKm ?? sessionSpec.dayKm * daysFactor;
}

/** The zone's cap for the session's week, in km; undefined for a zone without a cap. */
export function zoneCapKm(zone: Zone, sessionSpec: SessionSpec, daysFactor: number): number | undefined {
  return qualityCapKm(zone, weekKmOf(sessionSpec, daysFactor), sessionSpec.vdot);
}

/** As many reps as the day allows after the reserve for warming up and cooling down, never below the minimum. */
export function fitReps(reps: number, metresPerRep: number, dayKm: number, minimum: number, reserveM = 4000): number {
  return Math.max(minimum, Math.min(reps, floorClean((dayKm * 1000 - reserveM) / metresPerRep)));
}

export const standardWarmupM = 2000;
export const libraryWarmupM = 1500;

/** Wraps the main set in a warm-up and a cool-down of equal length, each to the nearest 500 m. */
export function withWarmupCooldown(main: Workout['steps'], mainMetres: number, dayKm: number, minimumM = standardWarmupM): Workout {
  const each = Math.max(minimumM, roundHalfUp((dayKm * 1000 - mainMetres) / 2 / 500) * 500);
  return { steps: [step('warmup', 'E', { distanceM: each }), ...main, step('cooldown', 'E', { distanceM: each })] };
}

export function step(kind: StepKind, zone: Zone, measure: { distanceM?: number; durationS?: number }): WorkoutStep {
  return { kind, zone, ...measure };
}

export function repeat(times: number, steps: WorkoutStep[]): RepeatStep {
  return { kind: 'repeat', times, steps };
}

export function blockThird<T>(progress: number, first: T, second: T, third: T): T {
  if (progress < 1 / 3) return first;
  return progress < 2 / 3 ? second : third;
}

export function jogRecoveryM(repMetres: number): number {
  return Math.max(200, roundHalfUp((repMetres * 0.5) / 100) * 100);
}

/** "1.2 km" from 1,000 m (one decimal at most), "400 m" below. */
export function distanceLabel(metres: number): string {
  if (metres >= 1000) return `${roundHalfUp(metres / 100) / 10} km`;
  return `${roundHalfUp(metres)} m`;
}

/** "10′", "1′30″" or "45″". */
export function durationLabel(seconds: number): string {
  const whole = roundHalfUp(seconds);
  const minutes = Math.floor(whole / 60);
  const rest = whole % 60;
  if (rest === 0) return `${minutes}′`;
  if (minutes === 0) return `${rest}″`;
  return `${minutes}′${String(rest).padStart(2, '0')}″`;
}

/** A plan level limited to 1..5, 3 when absent. */
export function bandOf(sessionSpec: SessionSpec): number {
  return clamp(roundHalfUp(sessionSpec.band ?? 3), 1, 5);
}

/** The value of the session's band among five. */
export function byBand(sessionSpec: SessionSpec, values: [number, number, number, number, number]): number {
  return values[bandOf(sessionSpec) - 1];
}
