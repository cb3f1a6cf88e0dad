/**
 * The numbers behind the run chart: a pace panel and, with heart rate, a heart-rate panel under it,
 * both along the distance. The pace axis spans the 2 % to 98 % quantiles so that one GPS spike or stop
 * does not flatten the line; faster paces and higher heart rates are drawn higher.
 *
 * @example
 *   const layout = runChartLayout(trace, 800); layout && yOfPace(layout.pace, 300)
 *   runChartReadout(point).title === '1.25 km · 6:15'
 */
import { formatTime } from '../dates/durations';
import { niceTicks } from '../numbers/ticks';
import { clamp, roundHalfUp, roundTo } from '../numbers/rounding';
import { formatPace } from '../paces/paces';
import type { PacePoint } from './trace';

export const runChartMargins = { top: 8, right: 12, bottom: 22, left: 44 } as const;
export const runChartPanelHeight = 120;
export const runChartPanelGap = 18;
const minInnerWidth = 10;
const paceAxisPadS = 10;
const hrAxisPad = 5;

export interface AxisRange {
  low: number;
  high: number;
}

export interface ChartPanel {
  top: number;
  axis: AxisRange;
}

export interface RunChartLayout {
  width: number;
  height: number;
  innerWidth: number;
  maxKm: number;
  pace: ChartPanel;
  /** Only when some point has a heart rate. */
  hr: ChartPanel | null;
}

/** The sorted value at index ⌊q × (n − 1)⌋, 0 for none. */
export function quantile(sorted: readonly number[], q: number): number {
  return sorted.length === 0 ? 0 : sorted[Math.floor(q * (sorted.length - 1))];
}

function paceAxis(trace: readonly PacePoint[]): AxisRange {
  const paces = trace.flatMap((p) => (p.pace === null ? [] : [p.pace])).sort((a, b) => a - b);
  return { low: quantile(paces, 0.02) - paceAxisPadS, high: quantile(paces, 0.98) + paceAxisPadS };
}

function hrAxis(trace: readonly PacePoint[]): AxisRange | null {
  const rates = trace.flatMap((p) => (p.hr === null ? [] : [p.hr]));
  if (rates.length === 0) return null;
  return { low: Math.min(...rates, 200) - hrAxisPad, high: Math.max(...rates, 0) + hrAxisPad };
}

/** Whether two neighbouring points both have a pace: the least the pace panel needs to draw a line. */
export function hasPaceLine(trace: readonly PacePoint[]): boolean {
  return trace.some((point, i) => i > 0 && point.pace !== null && trace[i - 1].pace !== null && point.km > trace[i - 1].km);
}

/** Null when the pace panel would hold no line (a run of a few seconds, a file without distances). */
export function runChartLayout(trace: readonly PacePoint[], width: number): RunChartLayout | null {
  if (!hasPaceLine(trace)) return null;
  const hr = hrAxis(trace);
  const { top, bottom, left, right } = runChartMargins;
  return {
    width,
    height: top + runChartPanelHeight + (hr ? runChartPanelGap + runChartPanelHeight : 0) + bottom,
    innerWidth: Math.max(minInnerWidth, width - left - right),
    maxKm: trace[trace.length - 1].km,
    pace: { top, axis: paceAxis(trace) },
    hr: hr ? { top: top + runChartPanelHeight + runChartPanelGap, axis: hr } : null,
  };
}

export function xOfKm(layout: RunChartLayout, km: number): number {
  return runChartMargins.left + (km / (layout.maxKm || 1)) * layout.innerWidth;
}

/** The distance under a pointer at `x` px from the drawing's left edge. */
export function kmAtX(layout: RunChartLayout, x: number): number {
  return ((x - runChartMargins.left) / layout.innerWidth) * layout.maxKm;
}

/** Paces outside the axis are held at its edges; the fast end is at the top. */
export function yOfPace({ top, axis: { low, high } }: ChartPanel, pace: number): number {
  return top + ((clamp(pace, low, high) - low) / (high - low)) * runChartPanelHeight;
}

export function yOfHr({ top, axis: { low, high } }: ChartPanel, hr: number): number {
  return top + ((high - hr) / (high - low)) * runChartPanelHeight;
}

const within = ({ low, high }: AxisRange) => (tick: number) => tick >= low && tick <= high;
const axisTicks = (axis: AxisRange) => niceTicks(axis.low, axis.high, 3).filter(within(axis));

/** Ticks inside each axis: about 3 for pace and heart rate, 3 to 8 for the distance by the width. */
export function runChartTicks(layout: RunChartLayout): { km: number[]; pace: number[]; hr: number[] } {
  const kmCount = Math.max(3, Math.min(8, Math.floor(layout.width / 90)));
  return {
    km: niceTicks(0, layout.maxKm, kmCount).filter(within({ low: 0, high: layout.maxKm })),
    pace: axisTicks(layout.pace.axis),
    hr: layout.hr ? axisTicks(layout.hr.axis) : [],
  };
}

/** The point nearest in km to the pointer; the first one on ties. */
export function nearestPointIndex(trace: readonly PacePoint[], km: number): number {
  let best = 0;
  trace.forEach((point, i) => {
    if (Math.abs(point.km - km) < Math.abs(trace[best].km - km)) best = i;
  });
  return best;
}

export interface ReadoutRow {
  label: string;
  value: string;
  muted?: boolean;
}

export interface Readout {
  title: string;
  rows: ReadoutRow[];
}

/** A clock time: "0:07", "5:25", "1:02:05"; under a minute the minutes stay, so it never reads as a bare "07". */
export function shortClock(seconds: number): string {
  return formatTime(seconds);
}

export function runChartReadout(point: PacePoint, withHr: boolean): Readout {
  const rows: ReadoutRow[] = [{ label: 'Pace', value: point.pace === null ? 'stopped' : `${formatPace(point.pace)}/km` }];
  if (withHr) rows.push({ label: 'Heart rate', value: `${point.hr === null ? '–' : roundHalfUp(point.hr)} bpm` });
  return { title: `${roundTo(point.km, 2).toFixed(2)} km · ${shortClock(point.t)}`, rows };
}
