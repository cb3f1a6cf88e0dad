/**
 * A number as a person types it into a form: plain decimal text only, so that a typo ("8O", "abc", "1e5",
 * "0x10") is seen as a typo and never read as empty, as zero or as some other number.
 *
 * @example
 *   readNumberText(' 42.5 ') → { kind: 'number', value: 42.5 }
 *   readNumberText('')       → { kind: 'empty' }
 *   readNumberText('8O')     → { kind: 'invalid' }
 */

export type NumberText = { kind: 'empty' } | { kind: 'number'; value: number } | { kind: 'invalid' };

const decimal = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)$/;

export function readNumberText(text: string): NumberText {
  const trimmed = text.trim();
  if (trimmed === '') return { kind: 'empty' };
  if (!decimal.test(trimmed)) return { kind: 'invalid' };
  const value = Number(trimmed);
  return Number.isFinite(value) ? { kind: 'number', value } : { kind: 'invalid' };
}

/** The number of a text that reads as one within [min, max], else null (empty text included). */
export function numberWithin(text: string, min: number, max: number): number | null {
  const read = readNumberText(text);
  return read.kind === 'number' && read.value >= min && read.value <= max ? read.value : null;
}
