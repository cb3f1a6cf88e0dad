/**
 * The numbers behind the build chart: the km scale of the bars, the km a dragged bar reaches, the weeks a
 * dragged phase edge moves and whether that move may be taken, the date labels' stride, and the scale of
 * each quality's range chart.
 *
 * @example
 *   kmAtPointer(300, 230, 56) // 36: 70 px up a 140 px area whose top is 56 km
 */
import { daysBetween } from '../../engine/dates/dates';
import { maxBlockWeeks } from '../../engine/plan/plan';
import { numberBounds } from '../../engine/numbers/fieldBounds';
import { clamp, roundHalfUp } from '../../engine/numbers/rounding';
import type { WindowWeek } from '../../engine/season/windowWeeks';

export const barAreaPx = 140;
export const columnGapPx = 2;
export const denseAbove = 24;
export const rangeChartPx = 46;
const rangePlotPx = 38;
const rangeInsetPx = 4;

/** The km at the top of the bar area. */
export function kmScaleTop(rows: readonly Pick<WindowWeek, 'targetKm' | 'plannedKm' | 'doneKm'>[]): number {
  const largest = Math.max(10, ...rows.flatMap((row) => [row.targetKm ?? 0, row.plannedKm, row.doneKm ?? 0]));
  return largest * 1.12;
}

export function barHeightPx(km: number, top: number): number {
  return (Math.max(0, km) / top) * barAreaPx;
}

/** A bar sets the week km the ledger's field sets: the bound of one is the bound of the other. */
const weekKm = numberBounds.ledgerWeekKm;

/**
 * The km a bar dragged to `pointerY` stands for, `areaBottom` being the bar area's bottom edge on screen,
 * held within the bound of the week's km field however far the pointer goes.
 */
export function kmAtPointer(areaBottom: number, pointerY: number, top: number): number {
  return clamp(roundHalfUp(((areaBottom - pointerY) / barAreaPx) * top), weekKm.min, weekKm.max);
}

/** The km of a bar as it shows: the dragged km, else the target, else what the sessions add up to. */
export function shownKm(row: Pick<WindowWeek, 'targetKm' | 'plannedKm'>, draggedKm: number | null): number {
  return draggedKm ?? row.targetKm ?? row.plannedKm;
}

export function isEditableWeek(row: Pick<WindowWeek, 'past' | 'block'>): boolean {
  return !row.past && row.block !== null;
}

/**
 * Up and down arrows on a week's km: ±1 km, ±5 with Shift, never below 0 nor up past the bound of the week's
 * km field (a km already above it, stored from a block's own field, only goes down); null for other keys.
 */
export function kmAfterKey(km: number, key: string, shift: boolean): number | null {
  const step = shift ? 5 : 1;
  if (key === 'ArrowUp') return Math.min(km + step, Math.max(km, weekKm.max));
  if (key === 'ArrowDown') return Math.max(weekKm.min, km - step);
  return null;
}

/** The columns a date label covers: `labelPx` (see dateLabelPx) over columns `columnPx` wide. */
export function dateLabelSpan(columnPx: number, labelPx: number): number {
  return Math.max(1, Math.ceil(labelPx / columnPx));
}

/**
 * Every k-th week carries its date: 4 past 30 weeks, 2 past 16, else every week; where a label covers more
 * columns than that (`span`, see dateLabelSpan), the stride doubles until the labels keep apart.
 */
export function dateLabelStride(columns: number, span = 1): number {
  let stride = columns > 30 ? 4 : columns > 16 ? 2 : 1;
  while (stride < columns && stride < span) stride *= 2;
  return stride;
}

/** The room a date label of the chart's 11 px type needs, with a little air before the next one. */
export function dateLabelPx(text: string): number {
  return text.length * 6.5 + 4;
}

/**
 * The current week is always dated; a regular label that would run into its text gives way.
 * `currentIndex` is -1 when this week lies outside the build.
 */
export function showsDateLabel(index: number, stride: number, currentIndex: number, span = 1): boolean {
  if (index === currentIndex) return true;
  return index % stride === 0 && (currentIndex < 0 || Math.abs(index - currentIndex) >= span);
}

export function isDense(columns: number): boolean {
  return columns > denseAbove;
}

/** Whole weeks between where an edge drag started and the pointer now. */
export function weeksMoved(startX: number, x: number, columnWidth: number): number {
  if (!(columnWidth > 0)) return 0;
  return roundHalfUp((x - startX) / columnWidth);
}

export interface EdgeMove {
  /** The weeks of the block that ends at the edge and of the block that starts there. */
  weeks: number;
  nextWeeks: number;
  /** The column of the later block's first week. */
  boundary: number;
  /** The column of the first week that is not past, or -1 when every week is past. */
  firstOpen: number;
}

/**
 * Whether the edge may move `n` weeks: both blocks keep at least one week and at most the longest block
 * the store keeps, and the edge stays, before and after, on weeks that are not past.
 */
export function edgeMoveAllowed(edge: EdgeMove, n: number): boolean {
  if (n === 0) return true;
  const fits = (weeks: number) => weeks >= 1 && weeks <= maxBlockWeeks;
  if (!fits(edge.weeks + n) || !fits(edge.nextWeeks - n)) return false;
  return edge.firstOpen >= 0 && edge.boundary >= edge.firstOpen && edge.boundary + n >= edge.firstOpen;
}

export function firstOpenColumn(rows: readonly Pick<WindowWeek, 'past'>[]): number {
  return rows.findIndex((row) => !row.past);
}

export interface RangeScale {
  bottom: number;
  top: number;
}

/** The value scale of a range chart: every value and 100 %, with 3 points to spare each way. */
export function rangeScale(values: readonly number[]): RangeScale {
  const all = [100, ...values.filter(Number.isFinite)];
  return { bottom: Math.floor(Math.min(...all)) - 3, top: Math.ceil(Math.max(...all)) + 3 };
}

export function rangeY(value: number, scale: RangeScale): number {
  const { bottom, top } = scale;
  return rangeInsetPx + ((top - clamp(value, bottom, top)) / (top - bottom)) * rangePlotPx;
}

/** The x of a date over `columns` week columns 2 px apart in `width` pixels, counted from `firstMonday`. */
export function rangeX(date: string, firstMonday: string, width: number, columns: number): number {
  const columnWidth = (width - columnGapPx * (columns - 1)) / columns;
  return clamp((daysBetween(firstMonday, date) / 7) * (columnWidth + columnGapPx), 0, width);
}

const kmLabelPx = 14;

/** The km number sits inside the top of a bar tall enough to hold it, else just above it. */
export function kmLabelBottomPx(barHeight: number): number {
  return barHeight >= kmLabelPx + 2 ? barHeight - kmLabelPx : barHeight;
}

/** The race week's mark stands just above the bar and its km number. */
export function raceMarkBottomPx(barHeight: number): number {
  return Math.max(barHeight, kmLabelBottomPx(barHeight) + kmLabelPx) + 2;
}
