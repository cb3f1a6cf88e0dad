import { roundHalfUp, roundTo } from '../engine/numbers/rounding';

/** A minus sign, not a hyphen, before negative numbers; never "−0". */
function withMinus(text: string): string {
  return /^-0(\.0+)?$/.test(text) ? text.slice(1) : text.replace('-', '−');
}

/** The value without decimals, the charts' default. */
export function formatWhole(value: number): string {
  return withMinus(String(roundHalfUp(value)));
}

export function formatOneDecimal(value: number): string {
  return withMinus(roundTo(value, 1).toFixed(1));
}

/** "+3" for positive values, "−4" for negative, "0". */
export function formatSigned(value: number): string {
  const text = formatWhole(value);
  return roundHalfUp(value) > 0 ? `+${text}` : text;
}
