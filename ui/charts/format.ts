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

/** The value with a fixed number of decimals, as a tick finer than the chart's own format is written. */
export function formatFixed(value: number, decimals: number): string {
  return withMinus(roundTo(value, decimals).toFixed(decimals));
}

/**
 * How many decimals a chart format writes, read from what it makes of a third: 0 for whole numbers
 * (signed or not), 1 for formatOneDecimal. An axis under a whole format keeps its ticks on whole numbers.
 */
export function decimalsWritten(format: (value: number) => string): number {
  return /\.(\d+)/.exec(format(1 / 3))?.[1].length ?? 0;
}
