/**
 * Where everything of a line chart sits, as plain numbers: the value axis and its ticks, point and
 * value positions, the date or year labels under the plot, end labels kept apart and the hovered index.
 *
 * @example
 *   lineAxis([60, 64], false).ticks → [58, 60, 62, 64, 66] (the range 59..65 rounded out to ticks)
 */
import { daysBetween, formatDateShort } from '../engine/dates/dates';
import { roundHalfUp } from '../engine/numbers/rounding';
import { niceTicks } from '../engine/numbers/ticks';
import { yearBandMinDays, yearSpans } from './periods';

export interface Margins {
  top: number;
  right: number;
  bottom: number;
  left: number;
}

export const lineChartMargins: Margins = { top: 12, right: 72, bottom: 24, left: 40 };

export interface ValueAxis {
  low: number;
  high: number;
  ticks: number[];
}

export interface AxisOptions {
  /** Ticks on whole numbers only, for labels written without decimals. */
  whole?: boolean;
  /** The values' own scale (0 to 100, say): the axis does not run past it. */
  bounds?: { low: number; high: number };
}

/** Finite values only; without any, the axis spans 0 to 1. */
export function lineAxis(values: readonly (number | null | undefined)[], includeZero: boolean, options: AxisOptions = {}): ValueAxis {
  let lowest = Infinity;
  let highest = -Infinity;
  for (const value of values) {
    if (value === null || value === undefined || !Number.isFinite(value)) continue;
    lowest = Math.min(lowest, value);
    highest = Math.max(highest, value);
  }
  if (lowest > highest) {
    lowest = 0;
    highest = 1;
  }
  let from: number;
  let to: number;
  if (includeZero) {
    from = Math.min(0, lowest);
    to = Math.max(1, highest);
  } else {
    const pad = Math.max(1, 0.1 * (highest - lowest));
    from = lowest - pad;
    to = highest + pad;
  }
  const { bounds } = options;
  if (bounds) {
    from = Math.max(bounds.low, Math.min(from, bounds.high - 1));
    to = Math.min(bounds.high, Math.max(to, from + 1));
  }
  const ticks = niceTicks(from, to, 4, options.whole ?? false);
  if (!bounds) return { low: ticks[0], high: ticks[ticks.length - 1], ticks };
  const inside = ticks.filter((tick) => tick >= bounds.low && tick <= bounds.high);
  return {
    low: Math.max(bounds.low, Math.min(ticks[0], from)),
    high: Math.min(bounds.high, Math.max(ticks[ticks.length - 1], to)),
    ticks: inside.length > 0 ? inside : [from, to],
  };
}

export interface Plot {
  width: number;
  height: number;
  margins: Margins;
}

export const innerWidth = ({ width, margins }: Plot) => width - margins.left - margins.right;
export const innerHeight = ({ height, margins }: Plot) => height - margins.top - margins.bottom;

export function pointX(plot: Plot, index: number, count: number): number {
  return plot.margins.left + (index / Math.max(1, count - 1)) * innerWidth(plot);
}

export function valueY(plot: Plot, axis: ValueAxis, value: number): number {
  const span = axis.high - axis.low || 1;
  return plot.margins.top + innerHeight(plot) - ((value - axis.low) / span) * innerHeight(plot);
}

export interface YearBand {
  year: string;
  /** Centre of the year's label. */
  labelX: number;
  /** The shaded rectangle, for every second year only. */
  shade: { x: number; width: number } | null;
}

export type DateLabels =
  | { kind: 'years'; bands: YearBand[] }
  | { kind: 'dates'; labels: { x: number; text: string }[] };

/**
 * Years under a chart of more than 540 days (the second, fourth… shaded), dates otherwise.
 * `slotLeft(i)` is where point i's slot begins and `end` the right edge of the last span.
 */
export function dateLabels(
  dates: readonly string[],
  positionOf: (index: number) => number,
  slotLeft: (index: number) => number,
  end: number,
): DateLabels {
  const n = dates.length;
  if (n > 1 && daysBetween(dates[0], dates[n - 1]) > yearBandMinDays) {
    const bands = yearSpans(dates).map((span, i) => {
      const left = slotLeft(span.from);
      const right = span.to + 1 < n ? slotLeft(span.to + 1) : end;
      return { year: span.year, labelX: (left + right) / 2, shade: i % 2 === 1 ? { x: left, width: Math.max(0, right - left) } : null };
    });
    return { kind: 'years', bands };
  }
  const step = Math.max(1, roundHalfUp(n / 6));
  const labels: { x: number; text: string }[] = [];
  for (let i = 0; i < n; i += step) labels.push({ x: positionOf(i), text: formatDateShort(dates[i]) });
  return { kind: 'dates', labels };
}

/** A line chart's slot of point i begins halfway to the previous point (the plot's left edge for the first). */
export function lineSlotLeft(plot: Plot, index: number, count: number): number {
  if (index <= 0) return plot.margins.left;
  return (pointX(plot, index - 1, count) + pointX(plot, index, count)) / 2;
}

/**
 * Each label at least `gap` px below the one above it, placed top to bottom, and none below `bottom` (the
 * plot's floor, under which the date labels are written): labels pushed past it move up together.
 * Returned in the given order.
 */
export function spreadLabels(ys: readonly number[], gap = 14, bottom = Infinity): number[] {
  const order = ys.map((y, i) => ({ y, i })).sort((a, b) => a.y - b.y || a.i - b.i);
  const placed = new Array<number>(ys.length);
  let previous = -Infinity;
  for (const { y, i } of order) {
    const at = Math.max(y, previous + gap);
    placed[i] = at;
    previous = at;
  }
  let below = bottom + gap;
  for (const { i } of order.reverse()) {
    placed[i] = Math.min(placed[i], below - gap);
    below = placed[i];
  }
  return placed;
}

/**
 * Baselines of the zero fill's two labels at the plot's right end: "▲" 12 px below the top, "▼" 6 px above
 * the bottom, each moved clear (`gap` px) of the reference-line labels near it, away from the edge, so a
 * reference line near the axis's end does not write its label over the zone's.
 */
export function zoneLabelYs(top: number, bottom: number, refLabelYs: readonly number[], gap = 14): { above: number; below: number } {
  let below = bottom - 6;
  for (const y of [...refLabelYs].sort((a, b) => b - a)) if (Math.abs(below - y) < gap) below = y - gap;
  let above = top + 12;
  for (const y of [...refLabelYs].sort((a, b) => a - b)) if (Math.abs(above - y) < gap) above = y + gap;
  return { above, below };
}

/** The point under the pointer, or null outside the data. */
export function hoveredIndex(plot: Plot, pointerX: number, count: number): number | null {
  if (count === 0) return null;
  const index = roundHalfUp(((pointerX - plot.margins.left) / innerWidth(plot)) * (count - 1));
  return Number.isFinite(index) && index >= 0 && index <= count - 1 ? index : null;
}

/** The last index with a finite value, or null. */
export function lastPresent(values: readonly (number | null)[]): number | null {
  for (let i = values.length - 1; i >= 0; i -= 1) {
    const value = values[i];
    if (value !== null && Number.isFinite(value)) return i;
  }
  return null;
}

/** Date labels with any label dropped that would crowd the one kept before it (a narrow chart's case). */
export function labelsApart<T extends { x: number; text: string }>(labels: readonly T[], pxPerChar = 5.5, gap = 8): T[] {
  const kept: T[] = [];
  for (const label of labels) {
    const previous = kept[kept.length - 1];
    const room = previous ? ((previous.text.length + label.text.length) / 2) * pxPerChar + gap : 0;
    if (!previous || label.x - previous.x >= room) kept.push(label);
  }
  return kept;
}
