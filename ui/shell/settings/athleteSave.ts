/**
 * Saving the athlete's numbers, step by step, stopping at the first failure: the reference time is
 * checked before anything is written; the calibration factor only after the maximum heart rate and the
 * reference result are already stored, so a refused factor leaves those three written.
 *
 * @example
 *   await saveAthlete({ hrMax: '188', distance: '10K', time: '41:30', factor: '' }, commands.setSetting)
 *     → { message: 'Saved.', saved: true }   // hr_max, ref_distance, ref_time_s "2490", shape_factor ""
 */
import { parseDuration } from '../../engine/dates/durations';

export interface AthleteFields {
  hrMax: string;
  distance: string;
  time: string;
  factor: string;
}

export interface AthleteSaveResult {
  message: string;
  /** True when everything was written and the page should reload. */
  saved: boolean;
}

export type WriteSetting = (key: string, value: string) => Promise<void>;

export const timeRefusedText = 'Reference time must look like 19:08 or 1:28:26, or stay empty.';
export const factorRefusedText = 'The VDOT calibration factor must be between 0.70 and 1.20, or empty.';

/** The factor's text when it is empty or a number from 0.7 to 1.2, else null. */
function acceptedFactor(text: string): string | null {
  const factor = text.trim();
  if (factor === '') return factor;
  const value = Number(factor);
  return Number.isFinite(value) && value >= 0.7 && value <= 1.2 ? factor : null;
}

/** Runs the writes in order; a failing write rejects with its text, leaving the earlier ones written. */
export async function saveAthlete(fields: AthleteFields, writeSetting: WriteSetting): Promise<AthleteSaveResult> {
  const timeText = fields.time.trim();
  const timeS = timeText === '' ? null : parseDuration(timeText);
  if (timeText !== '' && timeS === null) return { message: timeRefusedText, saved: false };

  await writeSetting('hr_max', fields.hrMax.trim());
  await writeSetting('ref_distance', fields.distance);
  await writeSetting('ref_time_s', timeS === null ? '' : String(timeS));

  const factor = acceptedFactor(fields.factor);
  if (factor === null) return { message: factorRefusedText, saved: false };
  await writeSetting('shape_factor', factor);
  return { message: 'Saved.', saved: true };
}
