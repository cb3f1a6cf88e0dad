/**
 * The heart-rate and routine step: the maximum heart rate to use (or none, to take the files'), and the
 * weekly bike commute.
 *
 * @example
 *   routineStepWrites(plan, ' 186 ', '30') → { ok: true, hrMax: '186', commuteKm: 30 }
 */
import { maxHrRefusal } from '../../engine/activities/heartRateRange';
import { numberWithin } from '../../engine/numbers/numberText';
import type { Plan, Settings } from '../../engine/types';

export const commuteRefusedText = 'Bike commute should be a number of km from 0 to 1000.';
/** More than this a week is a typo (an extra zero or two), not a commute. */
const maxCommuteKm = 1000;

/** Setting `hr_max` when the key exists (even empty), else the measured maximum, else nothing. */
export function initialMaxHrText(settings: Settings, measuredMaxHr: number | null): string {
  if (Object.hasOwn(settings, 'hr_max')) return settings.hr_max;
  return measuredMaxHr === null ? '' : String(measuredMaxHr);
}

export type RoutineStepResult =
  | { ok: true; hrMax: string; /** The new commute, or null when it stays. */ commuteKm: number | null }
  | { ok: false; error: string };

/** The weekly commute typed: 0 when empty, null when it is not a number of km the plan can hold. */
function commuteKmOf(text: string): number | null {
  return text.trim() === '' ? 0 : numberWithin(text, 0, maxCommuteKm);
}

/** Why the commute text is refused, or null. */
export function commuteRefusal(text: string): string | null {
  return commuteKmOf(text) === null ? commuteRefusedText : null;
}

export function routineStepWrites(plan: Plan, maxHrText: string, commuteText: string): RoutineStepResult {
  const hrMax = maxHrText.trim();
  const refusal = maxHrRefusal(hrMax);
  if (refusal !== null) return { ok: false, error: refusal };
  const km = commuteKmOf(commuteText);
  if (km === null) return { ok: false, error: commuteRefusedText };
  return { ok: true, hrMax, commuteKm: km === plan.commute.kmPerWeek ? null : km };
}
