/**
 * The peak typed for a library plan, in the plan library and in a plan file for an athlete: empty and 0 ask
 * for the suggested peak, any other peak is built as typed. A peak above the bound is a typo, not a plan;
 * one below the least peak the library builds would be built at that least peak, another number than the
 * field shows: both are refused.
 *
 * @example
 *   peakRefusal('5') === 'Peak km/week must be a number from 15 to 1000, or 0 for the suggested peak.'
 *   peakFromInput('72') === 72
 *   peakFromInput('0') === null
 */
import { type NumberRule, numberBounds, readNumberField } from '../numbers/fieldBounds';
import { minPlanPeakKm } from './planLibrary';

export const peakRefusedText = `Peak km/week must be a number from ${minPlanPeakKm} to ${numberBounds.libraryPeakKm.max}, or 0 for the suggested peak.`;

const peakRule: NumberRule = { label: 'Peak km/week', bound: numberBounds.libraryPeakKm, optional: true, message: peakRefusedText };

/** The typed peak: a peak to build, null for the suggestion (empty or 0), or why it is refused. */
function readPeak(text: string): { ok: true; peak: number | null } | { ok: false; message: string } {
  const reading = readNumberField(text, peakRule);
  if (!reading.ok) return reading;
  if (reading.value === null || reading.value === 0) return { ok: true, peak: null };
  return reading.value >= minPlanPeakKm ? { ok: true, peak: reading.value } : { ok: false, message: peakRefusedText };
}

/** Why a typed peak is refused (not a number, below the least peak, absurd), or null. */
export function peakRefusal(text: string): string | null {
  const reading = readPeak(text);
  return reading.ok ? null : reading.message;
}

/** The peak a text sets, or null (the suggestion) for 0, empty or refused input. */
export function peakFromInput(text: string): number | null {
  const reading = readPeak(text);
  return reading.ok ? reading.peak : null;
}
