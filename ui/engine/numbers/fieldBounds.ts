/**
 * The bounds of every number a form takes, in one place, and the one message that names them. A number
 * outside its bound is a typo (a week of 1e9 km, a step of 99,999 km), never a value to store: the field
 * refuses it where it was typed and the form writes nothing.
 *
 * @example
 *   numberBoundProblem('Start km/week', '1e9', numberBounds.weeklyKm) === 'Start km/week must be a number from 0 to 1000.'
 *   numberBoundProblem('Start km/week', '', numberBounds.weeklyKm, { optional: true }) === null
 *   readBoundedNumber('7.3', numberBounds.testKm) === 7.3
 *   readNumberField('12.5', { label: 'Week km', bound: numberBounds.ledgerWeekKm }) → { ok: false, message: 'Week km must be a whole number from 0 to 250.' }
 */
import { numberWithin, readNumberText } from './numberText';
import { roundTo } from './rounding';

export interface NumberBound {
  readonly min: number;
  readonly max: number;
  /** Whole numbers only. */
  readonly whole?: boolean;
  /**
   * At most this many decimals: what the stored unit holds (whole metres of a km, tenths of a second of
   * a minute), so that a field never shows a number the store rounded away.
   */
  readonly decimals?: number;
}

export const numberBounds = {
  /** A week's km: block start and peak, a week's override, commute, ledger weeks, consistency goals, current volume. */
  weeklyKm: { min: 0, max: 1000 },
  /** The peak typed for a library plan (which lifts any lower peak to its own minimum). */
  libraryPeakKm: { min: 0, max: 1000 },
  /** A session's km and minutes without a workout. */
  sessionKm: { min: 0, max: 1000, decimals: 3 },
  sessionMinutes: { min: 0, max: 1440, decimals: 2 },
  /** One step of a workout, by distance or by time. */
  stepKm: { min: 0.01, max: 100, decimals: 3 },
  stepMinutes: { min: 0.1, max: 600, decimals: 2 },
  /** A 30-minute field test: the store also bounds its speed. */
  testKm: { min: 0.1, max: 100, decimals: 3 },
  testMinutes: { min: 1, max: 600 },
  /** The average heart rate the store accepts for a test. */
  testHr: { min: 80, max: 230 },
  /** A week's km typed in the season ledger. */
  ledgerWeekKm: { min: 0, max: 250, whole: true },
  /** A race or goal distance in km. */
  raceKm: { min: 0.1, max: 1000 },
  /** The least km a week a consistency goal asks for: more than nothing. */
  goalMinKm: { min: 0.1, max: 1000 },
  /** How often a repeat's steps run. */
  repeatCount: { min: 1, max: 99, whole: true },
  /** A maximum heart rate typed by the athlete. */
  maxHr: { min: 140, max: 230, whole: true },
  /**
   * The share of the ramp a cutback week keeps: the block editor offers 60 to 90 %, and a block without
   * cutbacks keeps it all.
   */
  cutbackFactor: { min: 0.6, max: 1 },
  /** The running-fitness calibration factor. */
  shapeFactor: { min: 0.7, max: 1.2 },
} as const satisfies Record<string, NumberBound>;

/** The message for a text that is not a number within its bound. */
export function numberBoundText(label: string, bound: NumberBound): string {
  const decimals = bound.decimals === undefined ? '' : `, with at most ${bound.decimals} decimals`;
  return `${label} must be a ${bound.whole ? 'whole ' : ''}number from ${bound.min} to ${bound.max}${decimals}.`;
}

/** A number within its bound, as a form would have stored it: for records that arrive as data, not as text. */
export function isWithinBound(value: unknown, bound: NumberBound): value is number {
  if (typeof value !== 'number' || !Number.isFinite(value) || value < bound.min || value > bound.max) return false;
  if (bound.whole && !Number.isInteger(value)) return false;
  return bound.decimals === undefined || roundTo(value, bound.decimals) === value;
}

/** The number of a text within its bound, or null for anything else (empty text included). */
export function readBoundedNumber(text: string, bound: NumberBound): number | null {
  const value = numberWithin(text, bound.min, bound.max);
  return isWithinBound(value, bound) ? value : null;
}

/**
 * Why a typed number is refused, or null when it is fine. An empty text is fine where the field is
 * optional and refused where it is not.
 */
export function numberBoundProblem(label: string, text: string, bound: NumberBound, { optional = false }: { optional?: boolean } = {}): string | null {
  if (optional && readNumberText(text).kind === 'empty') return null;
  return readBoundedNumber(text, bound) === null ? numberBoundText(label, bound) : null;
}

/**
 * What a typed number field stands for: its label and bound give the one message it refuses with (a
 * field whose own wording is fixed elsewhere gives it as `message`); an optional field reads "" as no
 * value, any other field refuses it.
 */
export interface NumberRule {
  readonly label: string;
  readonly bound: NumberBound;
  readonly optional?: boolean;
  readonly message?: string;
}

/** A typed text read by its rule: a value (null for an empty optional field) or the message it is refused with. */
export type FieldReading<T> = { ok: true; value: T | null } | { ok: false; message: string };

export function readNumberField(text: string, rule: NumberRule): FieldReading<number> {
  if (rule.optional && readNumberText(text).kind === 'empty') return { ok: true, value: null };
  const value = readBoundedNumber(text, rule.bound);
  return value === null ? { ok: false, message: rule.message ?? numberBoundText(rule.label, rule.bound) } : { ok: true, value };
}

/** The refusal of a reading, or null when it is fine. */
export const refusalOf = (reading: FieldReading<unknown>): string | null => (reading.ok ? null : reading.message);
