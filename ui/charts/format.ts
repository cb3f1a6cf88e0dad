// The chart kit shows numbers as the rest of the page does.
export { formatDecimals, formatOneDecimal, formatSigned, formatWhole } from '../engine/numbers/shown';

/**
 * How many decimals a chart format writes, read from what it makes of a third: 0 for whole numbers
 * (signed or not), 1 for formatOneDecimal. An axis under a whole format keeps its ticks on whole numbers.
 */
export function decimalsWritten(format: (value: number) => string): number {
  return /\.(\d+)/.exec(format(1 / 3))?.[1].length ?? 0;
}
