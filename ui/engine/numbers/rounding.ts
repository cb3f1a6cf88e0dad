/**
 * Rounding as the engine shows and plans numbers: a half always rounds up (towards positive infinity),
 * and a value that sits within floating-point noise of a boundary counts as on it, so 0.7 × 165
 * (115.49999999999999 in binary) rounds like the 115.5 it stands for.
 *
 * @example
 *   roundHalfUp(2.5) === 3; roundHalfUp(-2.5) === -2; roundHalfUp(0.7 * 165) === 116
 */

/**
 * The value at twelve significant digits. That keeps every value the engine handles (at most a few hundred
 * thousand) exact to well below a metre or a second, while dropping the last bits of binary noise.
 */
export function withoutBinaryNoise(x: number): number {
  return Number.isFinite(x) ? Number(x.toPrecision(12)) : x;
}

export function roundHalfUp(x: number): number {
  // + 0 turns the −0 of Math.round(−0.4) into a plain 0.
  return Math.round(withoutBinaryNoise(x)) + 0;
}

/** Rounds to a number of decimals, half-up: roundTo(1.005, 2) === 1.01. */
export function roundTo(x: number, decimals: number): number {
  const scale = 10 ** decimals;
  return roundHalfUp(x * scale) / scale;
}

/** round(x × 2) ÷ 2. */
export function roundHalf(x: number): number {
  return roundHalfUp(x * 2) / 2;
}

/** floor that is not fooled by a product landing a hair below a whole number. */
export function floorClean(x: number): number {
  return Math.floor(withoutBinaryNoise(x));
}

/** x percent of a value, multiplied as a whole number first so that 8 % of 60 is exactly 4.8. */
export function percentOf(value: number, percent: number): number {
  return (value * percent) / 100;
}

export function clamp(x: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, x));
}
