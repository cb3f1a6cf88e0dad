/**
 * The heart-rate and routine step: the maximum heart rate to use (or none, to take the files'), and the
 * weekly bike commute.
 *
 * @example
 *   routineStepWrites(plan, ' 186 ', '30', 151) → { ok: true, hrMax: '186', commuteKm: 30 }
 *   routineStepWrites(plan, '', '30', 151) → { ok: true, hrMax: '151', commuteKm: 30 }
 *   routineStepWrites(plan, '', '30', null) → { ok: true, hrMax: '', commuteKm: 30 }
 */
import { maxHrRefusal } from '../../engine/activities/heartRateRange';
import { type NumberRule, numberBounds, readNumberField } from '../../engine/numbers/fieldBounds';
import type { Plan, Settings } from '../../engine/types';

export const commuteRefusedText = 'Bike commute should be a number of km from 0 to 1000.';
/** The weekly bike commute: empty is none. */
export const commuteRule: NumberRule = { label: 'Bike commute', bound: numberBounds.weeklyKm, optional: true, message: commuteRefusedText };

/**
 * The maximum heart rate the field offers: the stored `hr_max`, else the maximum measured in the activity
 * files, else nothing. A stored empty text is no maximum (every view would use the default instead).
 */
export function initialMaxHrText(settings: Settings, measuredMaxHr: number | null): string {
  const stored = settings.hr_max?.trim() ?? '';
  if (stored !== '') return stored;
  return measuredMaxHr === null ? '' : String(measuredMaxHr);
}

export type RoutineStepResult =
  | {
      ok: true;
      /** The maximum to store; the empty text clears it. */
      hrMax: string;
      /** The new commute, or null when it stays. */
      commuteKm: number | null;
    }
  | { ok: false; error: string };

/** The weekly commute typed: 0 when empty, null when it is not a number of km the plan can hold. */
function commuteKmOf(text: string): number | null {
  const reading = readNumberField(text, commuteRule);
  return reading.ok ? (reading.value ?? 0) : null;
}

/** An empty field takes the measured maximum, as the step's note says; with none measured it clears the stored one. */
export function routineStepWrites(plan: Plan, maxHrText: string, commuteText: string, measuredMaxHr: number | null): RoutineStepResult {
  const typed = maxHrText.trim();
  const refusal = maxHrRefusal(typed);
  if (refusal !== null) return { ok: false, error: refusal };
  const km = commuteKmOf(commuteText);
  if (km === null) return { ok: false, error: commuteRefusedText };
  const hrMax = typed !== '' || measuredMaxHr === null ? typed : String(measuredMaxHr);
  return { ok: true, hrMax, commuteKm: km === plan.commute.kmPerWeek ? null : km };
}
