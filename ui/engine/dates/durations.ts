/**
 * Durations in seconds, shown as clock text and typed back in.
 *
 * @example
 *   formatTime(3725) === '1:02:05'; formatTime(325) === '5:25'; formatResultTime(325) === '05:25'
 *   parseDuration(' 1:05:00 ') === 3900
 */
import type { FieldReading } from '../numbers/fieldBounds';
import { roundHalfUp } from '../numbers/rounding';

const pad2 = (n: number) => String(n).padStart(2, '0');

function clockParts(seconds: number): { h: number; m: number; s: number } {
  const whole = roundHalfUp(seconds);
  return { h: Math.floor(whole / 3600), m: Math.floor((whole % 3600) / 60), s: whole % 60 };
}

/** "1:02:05" with hours, "5:25" under an hour; written from the value rounded to whole seconds. */
export function formatTime(seconds: number): string {
  const { h, m, s } = clockParts(seconds);
  return h > 0 ? `${h}:${pad2(m)}:${pad2(s)}` : `${m}:${pad2(s)}`;
}

/** Like `formatTime`, but a race result under an hour keeps two-digit minutes: "05:25". */
export function formatResultTime(seconds: number): string {
  const { h, m, s } = clockParts(seconds);
  return h > 0 ? `${h}:${pad2(m)}:${pad2(s)}` : `${pad2(m)}:${pad2(s)}`;
}

/**
 * "m:ss" or "h:mm:ss" to seconds, or null. Only ASCII digits are fields; every field after the first
 * must be below 60, the first may be any size ("75:00" is 4,500 s).
 */
export function parseDuration(text: string): number | null {
  const fields = text.trim().split(':');
  if (fields.length < 2 || fields.length > 3) return null;
  if (!fields.every((field) => /^[0-9]+$/.test(field))) return null;
  const numbers = fields.map(Number);
  if (numbers.slice(1).some((n) => n >= 60)) return null;
  return numbers.reduce((value, field) => value * 60 + field, 0);
}

/**
 * What a typed time field stands for: the words it is refused with, whether "" means no time, and why a
 * time that reads is still refused (a result the store would not keep).
 */
export interface TimeRule {
  readonly message: string;
  readonly optional?: boolean;
  readonly plausible?: (seconds: number) => string | null;
}

/** A typed time in seconds (null for an empty optional field), or its refusal. */
export function readTimeField(text: string, rule: TimeRule): FieldReading<number> {
  if (rule.optional && text.trim() === '') return { ok: true, value: null };
  const seconds = parseDuration(text);
  if (seconds === null) return { ok: false, message: rule.message };
  const refusal = rule.plausible?.(seconds) ?? null;
  return refusal === null ? { ok: true, value: seconds } : { ok: false, message: refusal };
}
