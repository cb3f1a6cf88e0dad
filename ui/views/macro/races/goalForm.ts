/**
 * The goal form's fields as text, what they imply (target seconds, distance, VDOT), its messages, and the
 * goal record it saves.
 *
 * @example
 *   const form = { ...goalFormState(null, plan), kind: 'longTerm', distanceKm: '42.195', targetTime: '2:00:00' };
 *   goalFormDerived(form, plan).vdot // about 86.0
 */
import { type NumberRule, numberBounds, readNumberField, refusalOf } from '../../../engine/numbers/fieldBounds';
import { formatTime, parseDuration, readTimeField, type TimeRule } from '../../../engine/dates/durations';
import { isPlausibleVdot, raceTimeForVdot, vdotFromPerformance } from '../../../engine/paces/paces';
import { implausibleResult } from '../../../engine/paces/resultBounds';
import { roundHalfUp } from '../../../engine/numbers/rounding';
import type { Goal, Lane, Plan } from '../../../engine/types';
import { formatKm, isIsoDateText, kmTextToMetres } from './raceForm';
import { formatDecimals } from '../../../engine/numbers/shown';

export type GoalKind = Goal['kind'];

export const goalDistancePresets: readonly { label: string; km: string }[] = [
  { label: '5K', km: '5' },
  { label: '10K', km: '10' },
  { label: 'Half marathon', km: '21.0975' },
  { label: 'Marathon', km: '42.195' },
];

/** In the order of the type choice. */
export const goalKindLabels: Record<GoalKind, string> = {
  race: 'Race target',
  longTerm: 'Long-term target',
  consistency: 'Consistency',
};

export interface GoalFormState {
  kind: GoalKind;
  label: string;
  /** "" while no race is chosen. */
  raceId: string;
  targetTime: string;
  distanceKm: string;
  customDistance: boolean;
  byDate: string;
  lane: Lane;
  minKm: string;
}

export interface GoalFormDerived {
  /** Seconds, or null when the target time does not parse. */
  target: number | null;
  distanceM: number | null;
  /** The VDOT that target and distance imply, or null when either is missing. */
  vdot: number | null;
}

const isPresetKm = (km: string) => goalDistancePresets.some((preset) => preset.km === km);

export function goalFormState(goal: Goal | null, plan: Plan): GoalFormState {
  const distanceKm = goal?.kind === 'longTerm' ? String(goal.distanceM / 1000) : '';
  return {
    kind: goal?.kind ?? 'race',
    label: goal?.label ?? '',
    raceId: goal?.kind === 'race' ? goal.raceId : (plan.races[0]?.id ?? ''),
    targetTime: goal !== null && goal.kind !== 'consistency' ? formatTime(goal.targetTimeS) : '',
    distanceKm,
    customDistance: goal?.kind === 'longTerm' && !isPresetKm(distanceKm),
    byDate: goal?.kind === 'longTerm' ? goal.byDate : '',
    lane: goal?.kind === 'consistency' ? goal.lane : 'run',
    minKm: goal?.kind === 'consistency' ? String(goal.minWeeklyKm) : '40',
  };
}

/** The value of the distance choice: "" (none yet), a preset's km, or "custom". */
export function goalDistanceChoice(form: GoalFormState): string {
  if (form.customDistance) return 'custom';
  return isPresetKm(form.distanceKm) ? form.distanceKm : '';
}

export function withGoalDistanceChoice(form: GoalFormState, choice: string): GoalFormState {
  const custom = choice === 'custom';
  return { ...form, customDistance: custom, distanceKm: custom || choice === '' ? '' : choice };
}

// A running VDOT says nothing about a ride: a ride race's distance is left out of the time check, which
// would otherwise refuse every realistic cycling target.
/** The goal's distance; a typed km its field refuses stands for none, so nothing is worked out from it. */
function formDistanceM(form: GoalFormState, plan: Plan): number | null {
  if (form.kind === 'longTerm') return readNumberField(form.distanceKm, goalDistanceRule).ok ? kmTextToMetres(form.distanceKm) : null;
  if (form.kind !== 'race') return null;
  const race = plan.races.find((candidate) => candidate.id === form.raceId);
  return race?.lane === 'run' ? race.distanceM : null;
}

/** VDOT only for a real time over a real distance: it is meaningless for zero or unknown values. */
export function impliedVdot(distanceM: number | null, timeS: number | null): number | null {
  return distanceM !== null && distanceM > 0 && timeS !== null && timeS > 0 ? vdotFromPerformance(distanceM, timeS) : null;
}

export function goalFormDerived(form: GoalFormState, plan: Plan): GoalFormDerived {
  const target = parseDuration(form.targetTime);
  const distanceM = formDistanceM(form, plan);
  return { target, distanceM, vdot: impliedVdot(distanceM, target) };
}

export const goalDistanceRule: NumberRule = { label: 'Distance (km)', bound: numberBounds.raceKm };
export const goalMinKmRule: NumberRule = { label: 'Minimum km', bound: numberBounds.goalMinKm };

/**
 * The refusals of the typed km the form shows, each said at its own field with its bound's one message
 * (null where fine). An empty distance is the form's "Pick the distance." instead.
 */
export function goalKmRefusals(form: GoalFormState): { distanceKm: string | null; minKm: string | null } {
  const distanceTyped = form.kind === 'longTerm' && form.distanceKm.trim() !== '';
  return {
    distanceKm: distanceTyped ? refusalOf(readNumberField(form.distanceKm, goalDistanceRule)) : null,
    minKm: form.kind === 'consistency' ? refusalOf(readNumberField(form.minKm, goalMinKmRule)) : null,
  };
}

/** "1:50:00 over 42.2 km would need a VDOT of 95 …", written from the time as typed. */
export function implausibleVdotMessage(timeText: string, distanceM: number, vdot: number): string {
  return (
    `${timeText} over ${formatKm(distanceM / 1000)} km would need a VDOT of ${roundHalfUp(vdot)} ` +
    '(most runners are between 30 and 70): check the time or the distance.'
  );
}

/** What a refused target names: the race, else the distance, else the goal's label. */
function targetName(form: GoalFormState, plan: Plan, distanceM: number | null): string {
  const race = form.kind === 'race' ? plan.races.find((candidate) => candidate.id === form.raceId) : undefined;
  if (race) return race.name;
  if (distanceM !== null && distanceM > 0) return `${formatKm(distanceM / 1000)} km`;
  return form.label.trim();
}

/** The target time: a time the store keeps over the goal's distance, when it has one. */
export function goalTargetRule(form: GoalFormState, plan: Plan): TimeRule {
  const distanceM = formDistanceM(form, plan);
  const knownM = distanceM !== null && distanceM > 0 ? distanceM : null;
  return { message: 'Target time must look like 3:00:00 or 19:08.', plausible: (seconds) => implausibleResult(targetName(form, plan, knownM), knownM, seconds) };
}

/** Why the typed target time is refused at its field, or null (a consistency goal has none). */
export function goalTargetRefusal(form: GoalFormState, plan: Plan): string | null {
  return form.kind === 'consistency' ? null : refusalOf(readTimeField(form.targetTime, goalTargetRule(form, plan)));
}

export function validateGoalForm(form: GoalFormState, plan: Plan): string[] {
  const { distanceM, vdot } = goalFormDerived(form, plan);
  const messages: string[] = [];
  if (form.label.trim() === '') messages.push('Label is required.');
  const refusal = goalTargetRefusal(form, plan);
  if (refusal !== null) messages.push(refusal);
  if (form.kind === 'race' && form.raceId === '') messages.push('Pick a race (add one first).');
  const kmRefusals = goalKmRefusals(form);
  if (form.kind === 'longTerm' && form.distanceKm.trim() === '') messages.push('Pick the distance.');
  if (kmRefusals.distanceKm !== null) messages.push(kmRefusals.distanceKm);
  // A target the store's bounds refuse has a VDOT that means nothing (millions for one second).
  if (refusal === null && vdot !== null && distanceM !== null && !isPlausibleVdot(vdot)) {
    messages.push(implausibleVdotMessage(form.targetTime.trim(), distanceM, vdot));
  }
  if (form.kind === 'longTerm' && !isIsoDateText(form.byDate)) messages.push("Pick a 'by' date.");
  if (kmRefusals.minKm !== null) messages.push(kmRefusals.minKm);
  return messages;
}

/** "VDOT 86.0 · about 2:00:00 for a marathon on speed alone", for a plausible VDOT only. */
export function vdotNote(vdot: number | null): string | null {
  if (vdot === null || !isPlausibleVdot(vdot)) return null;
  return `VDOT ${formatDecimals(vdot, 1)} · about ${formatTime(raceTimeForVdot(vdot, 42_195))} for a marathon on speed alone`;
}

export function targetPlaceholder(distanceM: number | null): string {
  return distanceM !== null && distanceM > 0 && distanceM < 20_000 ? '39:00' : '3:00:00';
}

/** The goal as the store writes it, key for key; only called once the form has no messages. */
export function goalFromForm(form: GoalFormState, id: string): Goal {
  const label = form.label.trim();
  const targetTimeS = parseDuration(form.targetTime) ?? 0;
  switch (form.kind) {
    case 'race':
      return { kind: 'race', id, label, raceId: form.raceId, targetTimeS };
    case 'longTerm':
      return { kind: 'longTerm', id, label, distanceM: kmTextToMetres(form.distanceKm), targetTimeS, byDate: form.byDate };
    case 'consistency':
      return { kind: 'consistency', id, label, lane: form.lane, minWeeklyKm: Number(form.minKm) };
  }
}
