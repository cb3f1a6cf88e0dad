/**
 * The rotating formats of the session library: tables of rep formats per session type, which of them a
 * plan level and focus may use, which one a week gets, and how one format becomes a rep session.
 */
import {
  type SessionDraft,
  type SessionSpec,
  bandOf,
  distanceLabel,
  durationLabel,
  label,
  libraryWarmupM,
  repeat,
  short,
  step,
  withWarmupCooldown,
  zoneCapKm,
} from './sessionParts';
import { floorClean, roundHalfUp } from '../numbers/rounding';
import type { GoalDistance, SessionType, WorkoutStep, Zone } from '../types';
import { stepDistanceM, stepDurationS } from './workout';

/** One rep format: the work length (metres or seconds; neither for a continuous run) and the jog between. */
export interface FormatSpec {
  id: string;
  m?: number;
  s?: number;
  restS?: number;
  restM?: number;
  minReps: number;
  /** The lowest plan level that may use it; 1 when absent. */
  minBand?: number;
  /** The focus distances that may use it; any when absent. */
  only?: GoalDistance[];
}

export const thresholdFormats: FormatSpec[] = [
  { id: '1km', m: 1000, restS: 60, minReps: 3 },
  { id: '400s', m: 400, restS: 30, minReps: 10, minBand: 4 },
  { id: '10min', s: 600, restS: 120, minReps: 2, minBand: 2 },
  { id: '2km', m: 2000, restS: 90, minReps: 2 },
  { id: '6min', s: 360, restS: 60, minReps: 4, minBand: 4 },
  { id: 'tempo', minReps: 1 },
  { id: '3km', m: 3000, restS: 120, minReps: 2, minBand: 3, only: ['half', 'marathon'] },
];

export const intervalFormats: FormatSpec[] = [
  { id: '1km', m: 1000, restM: 400, minReps: 3 },
  { id: '3min', s: 180, restS: 120, minReps: 3 },
  { id: '800', m: 800, restM: 400, minReps: 4 },
  { id: '1200', m: 1200, restM: 400, minReps: 3, minBand: 2 },
  { id: 'mile', m: 1600, restM: 600, minReps: 3, minBand: 3, only: ['10k', 'half', 'marathon'] },
];

export const repetitionFormats: FormatSpec[] = [
  { id: '200', m: 200, restM: 200, minReps: 6 },
  { id: '400', m: 400, restM: 400, minReps: 4 },
  { id: '300', m: 300, restM: 300, minReps: 5 },
];

export const hillFormats: FormatSpec[] = [
  { id: '60', s: 60, restS: 90, minReps: 4 },
  { id: '90', s: 90, restS: 120, minReps: 4 },
  { id: '45', s: 45, restS: 75, minReps: 5 },
  { id: '120', s: 120, restS: 150, minReps: 3, minBand: 3 },
];

export const fartlekFormats: FormatSpec[] = [
  { id: '1-1', s: 60, restS: 60, minReps: 6 },
  { id: '2-1', s: 120, restS: 60, minReps: 4 },
  { id: '3-2', s: 180, restS: 120, minReps: 3, minBand: 2 },
];

/** The formats the session's band and focus distance may use (no focus counts as marathon). */
export function formatsFor(table: FormatSpec[], sessionSpec: SessionSpec): FormatSpec[] {
  const distance = sessionSpec.focus?.distance ?? 'marathon';
  return table.filter((format) => (format.minBand ?? 1) <= bandOf(sessionSpec) && (!format.only || format.only.includes(distance)));
}

/** A chosen index wins; a cutback week takes the first; otherwise the formats rotate week by week. */
export function pickFormat<T>(list: T[], sessionSpec: SessionSpec): T {
  const at = (i: number) => list[((i % list.length) + list.length) % list.length];
  if (sessionSpec.formatIndex !== undefined) return at(sessionSpec.formatIndex);
  return sessionSpec.cutback ? list[0] : at(sessionSpec.weekIndex);
}

function workStep(zone: Zone, format: FormatSpec): WorkoutStep {
  return format.m !== undefined ? step('work', zone, { distanceM: format.m }) : step('work', zone, { durationS: format.s });
}

function recoveryStep(format: FormatSpec): WorkoutStep {
  return format.restS !== undefined ? step('recovery', 'jog', { durationS: format.restS }) : step('recovery', 'jog', { distanceM: format.restM });
}

function lengthLabel(metres: number | undefined, seconds: number | undefined): string {
  return metres !== undefined ? distanceLabel(metres) : durationLabel(seconds ?? 0);
}

/**
 * About `minutes` of work in reps of the format, held to the zone's cap (hills have none) and to what the
 * day leaves after 3 km of warm-up and cool-down, never below the format's minimum reps.
 */
export function formatRepSession(
  type: SessionType,
  zone: Zone,
  format: FormatSpec,
  minutes: number,
  sessionSpec: SessionSpec,
  note?: string,
): SessionDraft {
  const work = workStep(zone, format);
  const recovery = recoveryStep(format);
  let reps = (minutes * 60) / stepDurationS(work, sessionSpec.vdot);
  const cap = zone === 'hill' ? undefined : zoneCapKm(zone, sessionSpec, 6);
  if (cap !== undefined) reps = Math.min(reps, (cap * 1000) / stepDistanceM(work, sessionSpec.vdot));
  const metresPerRep = stepDistanceM(work, sessionSpec.vdot) + stepDistanceM(recovery, sessionSpec.vdot);
  const fitting = floorClean((sessionSpec.dayKm * 1000 - 3000) / metresPerRep);
  const count = Math.max(format.minReps, Math.min(roundHalfUp(Math.max(format.minReps, reps)), fitting));
  const draft: SessionDraft = {
    title: `${label(type)} ${count}×${lengthLabel(format.m, format.s)} / ${lengthLabel(format.restM, format.restS)} @ ${short(zone)}`,
    workout: withWarmupCooldown([repeat(count, [work, recovery])], count * metresPerRep, sessionSpec.dayKm, libraryWarmupM),
  };
  if (note) draft.note = note;
  return draft;
}
