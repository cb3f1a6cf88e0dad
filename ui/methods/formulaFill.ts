// A card's formula with the user's own numbers in it: what the panel shows under "Your numbers", and with
// no values the bare template, each placeholder as ‹its label›.
import type { MethodCard } from './types';

export type FormulaValue = number | string;
export type FormulaValues = Readonly<Record<string, FormulaValue | null | undefined>>;

const placeholder = /\{([A-Za-z0-9_]+)\}/g;

/**
 * A whole number in plain digits; another with 2 decimals below 10 in magnitude, else 1; text unchanged.
 * A negative number takes the typographic minus.
 *
 * @example formatFormulaValue(3.14159) // "3.14"
 */
export function formatFormulaValue(value: FormulaValue): string {
  if (typeof value === 'string') return value;
  const digits = Number.isInteger(value) ? 0 : Math.abs(value) < 10 ? 2 : 1;
  const text = value.toFixed(digits);
  // toFixed can round a small negative to "-0.00"; a zero never carries a sign.
  if (Number(text) === 0) return text.replace('-', '');
  return text.replace('-', '−');
}

/** Null when the card has no formula; a missing, null or non-finite value shows as ‹label›. */
export function fillFormula(card: Pick<MethodCard, 'formula' | 'inputs'>, values?: FormulaValues): string | null {
  if (card.formula === undefined) return null;
  return card.formula.replace(placeholder, (_, key: string) => {
    const value = values && Object.hasOwn(values, key) ? values[key] : undefined;
    if (value === undefined || value === null || (typeof value === 'number' && !Number.isFinite(value))) {
      return `‹${card.inputs?.find((input) => input.key === key)?.label ?? key}›`;
    }
    return formatFormulaValue(value);
  });
}
