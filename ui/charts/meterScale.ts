/**
 * A meter's filled and extra parts on its 130 % scale.
 *
 * @example
 *   meterParts(90, 60) → { filled: 90, extra: 40, fillWidth: 69.2…, extraWidth: 30.7… }
 */
export const meterScaleEnd = 130;

export interface MeterParts {
  filled: number;
  extra: number;
  /** Widths in per cent of the track. */
  fillWidth: number;
  extraWidth: number;
}

const finite = (n: number) => (Number.isFinite(n) ? n : 0);

export function meterParts(pct: number, extraPct = 0): MeterParts {
  const filled = Math.min(meterScaleEnd, Math.max(0, finite(pct)));
  const extra = Math.min(meterScaleEnd - filled, Math.max(0, finite(extraPct)));
  return { filled, extra, fillWidth: (filled / meterScaleEnd) * 100, extraWidth: (extra / meterScaleEnd) * 100 };
}

/** Where the 100 % mark sits, in per cent of the track. */
export const meterTargetAt = (100 / meterScaleEnd) * 100;
