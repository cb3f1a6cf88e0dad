/**
 * The fitness step: a recent result becomes the reference for the training paces, or the starting
 * estimate stays.
 *
 * @example
 *   resultPreview('5k', '20:00') === 'VDOT 49.8 · about 3:11:17 for a marathon on speed alone.'
 */
import type { DateEntry } from '../../engine/dates/dateInput';
import { formatTime, parseDuration, readTimeField, type TimeRule } from '../../engine/dates/durations';
import { refusalOf } from '../../engine/numbers/fieldBounds';
import { goalDistanceLabels, goalDistanceM } from '../../engine/library/planLibrary';
import { marathonDistanceM, raceTimeForVdot, vdotFromPerformance } from '../../engine/paces/paces';
import { implausibleResult } from '../../engine/paces/resultBounds';
import type { GoalDistance, SettingEntry, Settings } from '../../engine/types';
import { resultDateProblem } from '../../engine/dates/resultDate';
import { formatDecimals } from '../../engine/numbers/shown';

export type FitnessMode = 'result' | 'estimate';

export interface FitnessFields {
  mode: FitnessMode;
  distance: GoalDistance;
  time: string;
  /** The result's day, or "" while the field stands for no day. */
  date: string;
  /** Why the date field stands for no day (its latest day is today); absent while it shows the first date. */
  dateEntry?: DateEntry;
}

/** How setting `ref_distance` names each goal distance. */
export const referenceDistanceNames: Record<GoalDistance, string> = { '5k': '5K', '10k': '10K', half: 'Half', marathon: 'Marathon' };

export function hasReferenceResult(settings: Settings): boolean {
  return Boolean(settings.ref_time_s);
}

export function initialFitnessFields(settings: Settings, today: string): FitnessFields {
  return { mode: hasReferenceResult(settings) ? 'estimate' : 'result', distance: '5k', time: '', date: today };
}

/** Seconds of a time that reads and passes the store's result bounds over the distance, else null. */
function resultSeconds(distance: GoalDistance, text: string): number | null {
  const seconds = parseDuration(text);
  return seconds !== null && resultRefusal(distance, text) === null ? seconds : null;
}

const timeRefusedText = 'Time must look like 24:30 or 1:52:10, or choose the starting estimate.';

/**
 * Why a typed time is refused: text that is no time, or the store's refusal of one that reads ("5K in 0:00
 * isn't a plausible result."); null while the field is empty or the time may be kept.
 */
export function resultRefusal(distance: GoalDistance, time: string): string | null {
  return refusalOf(readTimeField(time, resultTimeRule(distance)));
}

/** The result's time field: empty until typed (the step's check asks for it), then a time the store keeps. */
export function resultTimeRule(distance: GoalDistance): TimeRule {
  return { message: timeRefusedText, optional: true, plausible: (seconds) => implausibleResult(goalDistanceLabels[distance], goalDistanceM[distance], seconds) };
}

/** The line under a result that reads: its VDOT and the marathon it stands for. */
export function resultPreview(distance: GoalDistance, time: string): string | null {
  const seconds = resultSeconds(distance, time);
  if (seconds === null) return null;
  const vdot = vdotFromPerformance(goalDistanceM[distance], seconds);
  const marathon = formatTime(raceTimeForVdot(vdot, marathonDistanceM));
  return `VDOT ${formatDecimals(vdot, 1)} · about ${marathon} for a marathon on speed alone.`;
}

/** Why the step's result cannot be kept for its date; none for the estimate. */
export function fitnessDateProblem(fields: FitnessFields, today: string): string | null {
  return fields.mode === 'estimate' ? null : resultDateProblem(fields.date, fields.dateEntry, today);
}

export type FitnessStepResult = { ok: true; settings: SettingEntry[] } | { ok: false; error: string };

/** The settings the step writes, in order; none for the estimate. */
export function fitnessStepWrites(fields: FitnessFields): FitnessStepResult {
  if (fields.mode === 'estimate') return { ok: true, settings: [] };
  const refusal = resultRefusal(fields.distance, fields.time);
  if (refusal !== null) return { ok: false, error: refusal };
  const seconds = resultSeconds(fields.distance, fields.time);
  if (seconds === null) return { ok: false, error: timeRefusedText };
  return {
    ok: true,
    settings: [
      { key: 'ref_distance', value: referenceDistanceNames[fields.distance] },
      { key: 'ref_time_s', value: String(seconds) },
      { key: 'ref_date', value: fields.date },
    ],
  };
}
