/**
 * The heart-rate range that heart-rate efforts are computed with: the maximum from the settings and the
 * resting rate from the health days.
 *
 * @example
 *   restingHeartRate([24, 48, 50, 52, 55].map(day)) === 52 // 24 is dropped; index floor(4 / 2) of the rest
 *   maxHrSetting({ hr_max: '' }) === 190
 */
import { type NumberRule, numberBounds, readNumberField, refusalOf } from '../numbers/fieldBounds';
import type { DailyHealth, Settings } from '../types';

export const defaultMaxHr = 190;
export const defaultRestingHr = 60;

/** Resting rates of 25 bpm and below are watch glitches, not rest. */
const lowestRestingHr = 25;

/** The upper median of the days' plausible resting rates (no mean of the middle two); 60 without any. */
export function restingHeartRate(health: readonly DailyHealth[]): number {
  const rates = health
    .map((day) => day.restingHr)
    .filter((bpm): bpm is number => bpm !== null && bpm > lowestRestingHr)
    .sort((a, b) => a - b);
  return rates.length === 0 ? defaultRestingHr : rates[Math.floor(rates.length / 2)];
}

/** `hr_max` as a number; 190 when it is empty or not a positive number. */
export function maxHrSetting(settings: Settings): number {
  const bpm = Number(settings.hr_max ?? '');
  return Number.isFinite(bpm) && bpm > 0 ? bpm : defaultMaxHr;
}

export const maxHrRefusedText = 'Max heart rate should be a whole number from 140 to 230, or empty.';

/** What a typed maximum heart rate may be: empty (the files' maximum is used) or a number in its bound. */
export const maxHrRule: NumberRule = { label: 'Max heart rate', bound: numberBounds.maxHr, optional: true, message: maxHrRefusedText };

/** The refusal of a typed maximum heart rate, or null when it may be stored. */
export function maxHrRefusal(text: string): string | null {
  return refusalOf(readNumberField(text, maxHrRule));
}
