/**
 * The heart-rate and routine step: the maximum heart rate to use (or none, to take the files'), and the
 * weekly bike commute.
 *
 * @example
 *   routineStepWrites(plan, ' 186 ', '30') → { ok: true, hrMax: '186', commuteKm: 30 }
 */
import type { Plan, Settings } from '../../engine/types';

export const maxHrRange = { low: 140, high: 230 } as const;

/** Setting `hr_max` when the key exists (even empty), else the measured maximum, else nothing. */
export function initialMaxHrText(settings: Settings, measuredMaxHr: number | null): string {
  if (Object.hasOwn(settings, 'hr_max')) return settings.hr_max;
  return measuredMaxHr === null ? '' : String(measuredMaxHr);
}

export type RoutineStepResult =
  | { ok: true; hrMax: string; /** The new commute, or null when it stays. */ commuteKm: number | null }
  | { ok: false; error: string };

function commuteKmOf(text: string): number {
  const km = Number(text.trim());
  return text.trim() === '' || !Number.isFinite(km) ? 0 : km;
}

export function routineStepWrites(plan: Plan, maxHrText: string, commuteText: string): RoutineStepResult {
  const hrMax = maxHrText.trim();
  const bpm = Number(hrMax);
  if (hrMax !== '' && !(Number.isFinite(bpm) && bpm >= maxHrRange.low && bpm <= maxHrRange.high)) {
    return { ok: false, error: 'Max heart rate should be between 140 and 230, or empty.' };
  }
  const km = commuteKmOf(commuteText);
  return { ok: true, hrMax, commuteKm: km === plan.commute.kmPerWeek ? null : km };
}
