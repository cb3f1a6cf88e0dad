/**
 * Numbers and counts as the page shows them: a minus sign (U+2212) rather than a hyphen before a negative
 * number, never "−0", a change that rounds to nothing shown as no change, and a noun that agrees with its
 * count.
 *
 * @example
 *   formatWhole(-4.4) === '−4'; formatChange(-0.3) === '±0'; formatChange(2.6) === '+3'
 *   countOf(1, 'run') === '1 run'; countOf(0, 'activity', 'activities') === '0 activities'
 */
import { roundHalfUp, roundTo } from './rounding';

/** The text of a formatted number with its hyphen turned into a minus sign; "-0" and "-0.0" lose the sign. */
export function withMinus(text: string): string {
  return /^-0(\.0+)?$/.test(text) ? text.slice(1) : text.replace(/(?<![\p{L}\p{N}])-(?=\d)/gu, '−');
}

/** The value without decimals. */
export function formatWhole(value: number): string {
  return withMinus(String(roundHalfUp(value)));
}

export function formatOneDecimal(value: number): string {
  return formatDecimals(value, 1);
}

/** The value with a fixed number of decimals. */
export function formatDecimals(value: number, decimals: number): string {
  return withMinus(roundTo(value, decimals).toFixed(decimals));
}

/** "+3" for positive values, "−4" for negative, "0". */
export function formatSigned(value: number): string {
  const text = formatWhole(value);
  return roundHalfUp(value) > 0 ? `+${text}` : text;
}

export type ChangeDirection = 'up' | 'down' | 'same';

/** Which way a change goes once rounded to the decimals it is shown with: a change shown as 0 is none. */
export function changeDirection(change: number, decimals = 0): ChangeDirection {
  const rounded = roundTo(change, decimals);
  return rounded > 0 ? 'up' : rounded < 0 ? 'down' : 'same';
}

/** A change with its sign: "+3", "−4", and "±0" when it rounds to nothing. */
export function formatChange(change: number, decimals = 0): string {
  const size = roundTo(Math.abs(change), decimals).toFixed(decimals);
  const direction = changeDirection(change, decimals);
  return `${direction === 'up' ? '+' : direction === 'down' ? '−' : '±'}${size}`;
}

/**
 * "a" or "an" before a whole number read aloud: "an 8-week", "an 11-week", "an 18-week", "a 16-week".
 * The sound is that of the number's leading group of thousands (eight, eleven, eighteen, eighty…).
 */
export function articleFor(n: number): 'a' | 'an' {
  let lead = Math.abs(Math.trunc(n));
  while (lead >= 1000) lead = Math.trunc(lead / 1000);
  return String(lead).startsWith('8') || lead === 11 || lead === 18 ? 'an' : 'a';
}

/** "1 run", "2 runs", "0 runs"; a noun whose plural is not the singular with an "s" names it. */
export function countOf(n: number, singular: string, plural = `${singular}s`): string {
  return `${withMinus(String(n))} ${Math.abs(n) === 1 ? singular : plural}`;
}

/** A change with its arrow: "▲ 3", "▼ 2", and "±0" without an arrow when it rounds to nothing. */
export function changeMark(change: number): { direction: ChangeDirection; text: string } {
  const direction = changeDirection(change);
  const text = direction === 'same' ? '±0' : `${direction === 'up' ? '▲' : '▼'} ${formatWhole(Math.abs(change))}`;
  return { direction, text };
}

/** "up 3", "down 2", "unchanged": a change in words. */
export function changeWords(change: number): string {
  const direction = changeDirection(change);
  return direction === 'same' ? 'unchanged' : `${direction} ${formatWhole(Math.abs(change))}`;
}

/** The number as it is stored, with a minus sign when negative: 12.5 → "12.5", -3 → "−3". */
export function formatNumber(value: number): string {
  return withMinus(String(value));
}
