/**
 * Where the bars of a bar chart sit: the 0-based value scale, each bar's slot and width, the rounded
 * bar outline, the dates or years under the bars and the tallest bar that carries its value.
 *
 * @example
 *   barLayout(400, 180, 26).barWidth === 11.5 (slot 13.46, less 2 px of gap)
 */
import { niceTicks } from '../engine/numbers/ticks';
import { resultCache } from '../engine/identity/resultCache';
import { dateLabels, type DateLabels, type Margins } from './lineGeometry';

export const barChartMargins: Margins = { top: 16, right: 16, bottom: 24, left: 40 };

export interface BarLayout {
  innerWidth: number;
  innerHeight: number;
  slot: number;
  barWidth: number;
}

export function barLayout(width: number, height: number, count: number): BarLayout {
  const innerWidth = width - barChartMargins.left - barChartMargins.right;
  const innerHeight = height - barChartMargins.top - barChartMargins.bottom;
  const slot = innerWidth / Math.max(1, count);
  return { innerWidth, innerHeight, slot, barWidth: Math.max(1, Math.min(24, slot - 2)) };
}

const finiteOrZero = (value: number) => (Number.isFinite(value) ? value : 0);

export function barTicks(values: readonly number[]): { ticks: number[]; top: number } {
  const highest = values.reduce((top, value) => Math.max(top, finiteOrZero(value)), 0);
  const ticks = niceTicks(0, Math.max(1, highest));
  return { ticks, top: ticks[ticks.length - 1] };
}

export const slotLeft = (layout: BarLayout, index: number) => barChartMargins.left + index * layout.slot;

/** The bar whose slot holds a point `x` px right of the first slot's left edge; edges round to the nearest bar. */
export function barAt(layout: BarLayout, x: number, count: number): number | null {
  if (count === 0 || !(layout.slot > 0)) return null;
  return Math.min(count - 1, Math.max(0, Math.floor(x / layout.slot)));
}

export function barX(layout: BarLayout, index: number): number {
  return slotLeft(layout, index) + (layout.slot - layout.barWidth) / 2;
}

export function barY(layout: BarLayout, top: number, value: number): number {
  return barChartMargins.top + layout.innerHeight * (1 - finiteOrZero(value) / top);
}

const n1 = (n: number) => (Math.round(n * 10) / 10).toFixed(1);

/** The outline of a bar with rounded top corners, or null for a bar of no height. */
export function barOutline(x: number, y: number, width: number, height: number): string | null {
  if (!(height > 0) || !(width > 0)) return null;
  const r = Math.min(4, width / 2, height);
  const bottom = y + height;
  return (
    `M${n1(x)},${n1(bottom)}L${n1(x)},${n1(y + r)}Q${n1(x)},${n1(y)} ${n1(x + r)},${n1(y)}` +
    `L${n1(x + width - r)},${n1(y)}Q${n1(x + width)},${n1(y)} ${n1(x + width)},${n1(y + r)}L${n1(x + width)},${n1(bottom)}Z`
  );
}

export function barDateLabels(dates: readonly string[], layout: BarLayout): DateLabels {
  return dateLabels(
    dates,
    (i) => slotLeft(layout, i) + layout.slot / 2,
    (i) => slotLeft(layout, i),
    slotLeft(layout, dates.length),
  );
}

/** The first of the highest bars, when it is above 0. */
export function tallestBar(values: readonly number[]): number | null {
  let best: number | null = null;
  values.forEach((value, i) => {
    if (Number.isFinite(value) && value > 0 && (best === null || value > values[best])) best = i;
  });
  return best;
}

export interface Bar {
  x: string;
  value: number;
}

export interface BarChartModel {
  values: number[];
  layout: BarLayout;
  top: number;
  ticks: { tick: number; y: number }[];
  labels: DateLabels;
  /** Each bar's outline, null for a bar of no height. */
  outlines: (string | null)[];
  tallest: number | null;
}

interface BarChartInput {
  bars: readonly Bar[];
  width: number;
  height: number;
}

export function barChartModel({ bars, width, height }: BarChartInput): BarChartModel {
  const values = bars.map((bar) => (Number.isFinite(bar.value) ? bar.value : 0));
  const layout = barLayout(width, height, bars.length);
  const { ticks, top } = barTicks(values);
  return {
    values,
    layout,
    top,
    ticks: ticks.map((tick) => ({ tick, y: barY(layout, top, tick) })),
    labels: barDateLabels(bars.map((bar) => bar.x), layout),
    outlines: values.map((value, i) => {
      const y = barY(layout, top, value);
      return barOutline(barX(layout, i), y, layout.barWidth, barChartMargins.top + layout.innerHeight - y);
    }),
    tallest: tallestBar(values),
  };
}

const sameBars = (a: BarChartInput, b: BarChartInput) =>
  a.width === b.width &&
  a.height === b.height &&
  a.bars.length === b.bars.length &&
  a.bars.every((bar, i) => bar.x === b.bars[i].x && Object.is(bar.value, b.bars[i].value));

/** The model a bar chart of this name last drew, when its bars and size are the same; else worked out anew. */
export const rememberedBarChartModel = resultCache((_title: string, input: BarChartInput) => barChartModel(input), {
  keyOf: (title) => title,
  same: ([, before], [, now]) => sameBars(before, now),
});

export interface BarPath {
  key: string;
  d: string;
  coloured: boolean;
  faded: boolean;
}

/**
 * The bars as one path per look, in place of a path per bar: the coloured ones (every bar, or the latest
 * and the hovered one), the rest in the context colour, and all but the hovered one faded while one is.
 */
export function barPaths(outlines: readonly (string | null)[], hover: number | null, emphasis: 'last' | 'all'): BarPath[] {
  const looks = new Map<string, BarPath>();
  outlines.forEach((outline, i) => {
    if (outline === null) return;
    const coloured = emphasis === 'all' || i === outlines.length - 1 || i === hover;
    const faded = hover !== null && hover !== i;
    const key = `${coloured ? 'coloured' : 'plain'}${faded ? ' faded' : ''}`;
    const look = looks.get(key);
    if (look) look.d += outline;
    else looks.set(key, { key, d: outline, coloured, faded });
  });
  return [...looks.values()];
}
