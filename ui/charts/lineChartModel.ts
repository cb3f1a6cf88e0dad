/**
 * Everything a line chart draws, computed once per data, width and height: axis, grid, date or year
 * labels, and band, series paths, markers and zero-fill areas thinned to the plot's pixels, end labels.
 */
import { linePath, bandPath, areaToLevelPaths, indicesWithin, pixelIndices } from './paths';
import {
  dateLabels,
  type DateLabels,
  innerHeight,
  innerWidth,
  lastPresent,
  lineAxis,
  lineChartMargins,
  lineSlotLeft,
  type Plot,
  zoneLabelYs,
  pointX,
  spreadLabels,
  type ValueAxis,
  valueY,
} from './lineGeometry';
import { indexRuns, type ChartValue } from './periods';
import { resultCache, sameArguments } from '../engine/identity/resultCache';
import { decimalsWritten, formatDecimals } from './format';
import { stepDecimals } from '../engine/numbers/ticks';

export interface LineSeries {
  id: string;
  label: string;
  short?: string;
  color: string;
  values: readonly ChartValue[];
  /** A thin background line. */
  context?: boolean;
}

export interface LineBand {
  lower: readonly ChartValue[];
  upper: readonly ChartValue[];
  label: string;
}

export interface LineMarkers {
  indices: readonly number[];
  color: string;
  label: string;
  style?: 'segments';
}

export interface LineChartData {
  dates: readonly string[];
  series: readonly LineSeries[];
  band?: LineBand;
  markers?: LineMarkers;
  refLines?: readonly { value: number; label: string }[];
  includeZero: boolean;
  /** The values' own scale, when they have one (0 to 100, say). */
  bounds?: { low: number; high: number };
  zeroFill: boolean;
  format: (value: number) => string;
  /** The axis labels' format, when they are written coarser than the values (whole ticks, one-decimal values). */
  tickFormat?: (value: number) => string;
}

export interface DrawnSeries {
  series: LineSeries;
  path: string;
  last: { x: number; y: number } | null;
}

export interface EndLabel {
  id: string;
  x: number;
  y: number;
  text: string;
  context: boolean;
}

export interface LineChartModel {
  plot: Plot;
  axis: ValueAxis;
  grid: { value: number; y: number; text: string }[];
  labels: DateLabels;
  bandPaths: string[];
  /** Context series first. */
  drawn: DrawnSeries[];
  endLabels: EndLabel[];
  markerPaths: string[];
  markerDots: { x: number; y: number }[];
  markerRuns: number;
  zeroY: number;
  zeroAreas: string[];
  /** Baselines of the zero fill's labels. */
  zoneLabels: { above: number; below: number };
  refLines: { y: number; labelY: number; label: string }[];
  x: (index: number) => number;
  y: (value: number) => number;
}

const finite = (value: ChartValue | undefined): value is number => value !== null && value !== undefined && Number.isFinite(value);

function scaleValues(data: LineChartData): ChartValue[] {
  const values: ChartValue[] = [];
  for (const series of data.series) values.push(...series.values);
  if (data.band) values.push(...data.band.lower, ...data.band.upper);
  for (const line of data.refLines ?? []) values.push(line.value);
  return values;
}

/** The first of the indices that fall on each pixel column. */
function onePerColumn(indices: readonly number[], x: (i: number) => number): number[] {
  const columns = new Set<number>();
  return indices.filter((i) => {
    const column = Math.round(x(i));
    if (columns.has(column)) return false;
    columns.add(column);
    return true;
  });
}

/**
 * The index range each run of marked points draws over (a point either side of it), with ranges that
 * meet within a pixel column joined: drawn apart they would look the same, at twice the points.
 */
function segmentRanges(runs: readonly number[][], count: number, x: (i: number) => number): [number, number][] {
  const ranges: [number, number][] = [];
  for (const run of runs) {
    const from = Math.max(0, run[0] - 1);
    const to = Math.min(count - 1, run[run.length - 1] + 1);
    const last = ranges[ranges.length - 1];
    if (last && x(from) - x(last[1]) < 1) last[1] = Math.max(last[1], to);
    else ranges.push([from, to]);
  }
  return ranges;
}

function markerGeometry(data: LineChartData, first: LineSeries | undefined, x: (i: number) => number, y: (v: number) => number, thinned: readonly number[]) {
  const marked = (data.markers?.indices ?? []).filter((i) => i >= 0 && i < data.dates.length);
  const runs = indexRuns(marked);
  if (!first || !data.markers) return { paths: [], dots: [], runs: runs.length };
  if (data.markers.style === 'segments') {
    const paths = segmentRanges(runs, first.values.length, x).map(([from, to]) => linePath(first.values, x, y, indicesWithin(thinned, from, to)));
    return { paths: paths.filter((path) => path !== ''), dots: [], runs: runs.length };
  }
  const dots = onePerColumn(marked.filter((i) => finite(first.values[i])), x).map((i) => ({ x: x(i), y: y(first.values[i] as number) }));
  return { paths: [], dots, runs: marked.length };
}

function endLabelsOf(data: LineChartData, drawn: DrawnSeries[], bottom: number): EndLabel[] {
  const labelled = drawn.filter((d) => d.last !== null);
  const placed = spreadLabels(labelled.map((d) => (d.last as { y: number }).y), undefined, bottom);
  return labelled.map((d, k) => {
    const index = lastPresent(d.series.values) as number;
    const value = data.format(d.series.values[index] as number);
    const name = d.series.short ?? d.series.label;
    return {
      id: d.series.id,
      x: (d.last as { x: number }).x + 8,
      y: placed[k],
      text: data.series.length > 1 ? `${name} ${value}` : value,
      context: Boolean(d.series.context),
    };
  });
}

export function lineChartModel(data: LineChartData, width: number, height: number): LineChartModel {
  const plot: Plot = { width, height, margins: lineChartMargins };
  const n = data.dates.length;
  const tickFormat = data.tickFormat ?? data.format;
  const decimals = decimalsWritten(tickFormat);
  const axis = lineAxis(scaleValues(data), data.includeZero, { whole: decimals === 0, bounds: data.bounds });
  // A step finer than the format writes (0.25 under a one-decimal format) is written with its own decimals.
  const tickDecimals = stepDecimals(axis.ticks);
  const tickText = (value: number) => (tickDecimals > decimals ? formatDecimals(value, tickDecimals) : tickFormat(value));
  const x = (index: number) => pointX(plot, index, n);
  const y = (value: number) => valueY(plot, axis, value);
  const thinned = pixelIndices(n, innerWidth(plot));
  const ordered = [...data.series.filter((s) => s.context), ...data.series.filter((s) => !s.context)];
  const drawn = ordered.map((series) => {
    const index = lastPresent(series.values);
    return {
      series,
      path: linePath(series.values, x, y, thinned),
      last: index === null ? null : { x: x(index), y: y(series.values[index] as number) },
    };
  });
  const markers = markerGeometry(data, data.series[0], x, y, thinned);
  const top = plot.margins.top;
  const bottom = top + innerHeight(plot);
  const zeroY = Math.min(bottom, Math.max(top, y(0)));
  const refLines = (data.refLines ?? [])
    .filter((line) => Number.isFinite(line.value))
    .map((line) => ({ y: y(line.value), labelY: y(line.value) - 4, label: line.label }));
  return {
    plot,
    axis,
    grid: axis.ticks.map((value) => ({ value, y: y(value), text: tickText(value) })),
    labels: dateLabels(data.dates, x, (i) => lineSlotLeft(plot, i, n), x(n - 1)),
    bandPaths: data.band ? bandPath(data.band, x, y, thinned) : [],
    drawn,
    endLabels: endLabelsOf(data, drawn, bottom),
    markerPaths: markers.paths,
    markerDots: markers.dots,
    markerRuns: markers.runs,
    zeroY,
    zeroAreas: data.zeroFill && data.series[0] ? areaToLevelPaths(data.series[0].values, x, y, zeroY, thinned) : [],
    zoneLabels: zoneLabelYs(top, bottom, refLines.map((line) => line.labelY)),
    refLines,
    x,
    y,
  };
}

const sameSeries = (a: LineSeries, b: LineSeries) =>
  a.id === b.id && a.label === b.label && a.short === b.short && a.color === b.color && a.context === b.context && sameItems(a.values, b.values);

const sameBand = (a: LineBand | undefined, b: LineBand | undefined) =>
  a === b || (a !== undefined && b !== undefined && a.label === b.label && sameItems(a.lower, b.lower) && sameItems(a.upper, b.upper));

const sameMarkers = (a: LineMarkers | undefined, b: LineMarkers | undefined) =>
  a === b || (a !== undefined && b !== undefined && a.color === b.color && a.label === b.label && a.style === b.style && sameItems(a.indices, b.indices));

const sameRefLines = (a: LineChartData['refLines'], b: LineChartData['refLines']) =>
  a === b || (a !== undefined && b !== undefined && a.length === b.length && a.every((line, i) => line.value === b[i].value && line.label === b[i].label));

/** Both missing, or the same length with the same value at every index. */
function sameItems(a: readonly unknown[] | undefined, b: readonly unknown[] | undefined): boolean {
  if (a === b) return true;
  return a !== undefined && b !== undefined && sameArguments(a, b);
}

interface LineChartInput {
  data: LineChartData;
  width: number;
  height: number;
}

/** Whether two charts would draw the same: the same values in the same places, at the same size. */
export function sameLineChart(a: LineChartInput, b: LineChartInput): boolean {
  const [x, y] = [a.data, b.data];
  return (
    a.width === b.width &&
    a.height === b.height &&
    x.includeZero === y.includeZero &&
    x.bounds?.low === y.bounds?.low &&
    x.bounds?.high === y.bounds?.high &&
    x.zeroFill === y.zeroFill &&
    x.format === y.format &&
    x.tickFormat === y.tickFormat &&
    sameItems(x.dates, y.dates) &&
    x.series.length === y.series.length &&
    x.series.every((series, i) => sameSeries(series, y.series[i])) &&
    sameBand(x.band, y.band) &&
    sameMarkers(x.markers, y.markers) &&
    sameRefLines(x.refLines, y.refLines)
  );
}

/** The model a chart of this name last drew, when it would draw the same again; else worked out anew. */
export const rememberedLineChartModel = resultCache(
  (_title: string, { data, width, height }: LineChartInput) => lineChartModel(data, width, height),
  { keyOf: (title) => title, same: ([, before], [, now]) => sameLineChart(before, now) },
);

/** "(3 periods)" for segments, "(5)" for dots. */
export function markerCount(runs: number, segments: boolean): string {
  return segments ? `(${runs} period${runs > 1 ? 's' : ''})` : `(${runs})`;
}
