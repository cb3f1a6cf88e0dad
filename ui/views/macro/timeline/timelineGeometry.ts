/**
 * The plan timeline's layout in CSS pixels: the shown weeks, the week width, where a date or a week
 * lies, and the size of every bar, marker and tooltip. Pure, so that a drag only recomputes numbers.
 *
 * @example
 *   timelineWindow('2026-12-16', 1) → { first: '2026-09-07', count: 71, last: '2028-01-03' }
 *   weekWidthPx(1200, 71) ≈ 15.7
 */
import { addWeeks, daysBetween, mondayOf } from '../../../engine/dates/dates';
import type { Block } from '../../../engine/types';

export type TimelineZoom = 1 | 3 | 5;

export const labelColumnPx = 84;
export const startWidthPx = 1200;
export const timelineRowHeights = { axis: 34, races: 40, lane: 68, actual: 26 } as const;
export const timelineHeightPx =
  timelineRowHeights.axis + timelineRowHeights.races + 2 * (timelineRowHeights.lane + timelineRowHeights.actual);

const pastWeeks = 13;
const trailingWeeks = 6;
const tooltipReservePx = 220;
/** The height the bars of an actual row, and of a block, stand in. */
export const actualBarRoomPx = timelineRowHeights.actual - 4;
export const blockBarRoomPx = 22;
/** The commute strip under the cycling blocks. */
export const commuteStripPx = 4;

export interface TimelineWindow {
  /** The first shown Monday: 13 weeks before this week. */
  first: string;
  count: number;
  /** The last shown Monday. */
  last: string;
}

export function timelineWindow(today: string, zoom: TimelineZoom): TimelineWindow {
  const first = addWeeks(mondayOf(today), -pastWeeks);
  const count = zoom * 52 + pastWeeks + trailingWeeks;
  return { first, count, last: addWeeks(first, count - 1) };
}

export function weekWidthPx(width: number, count: number): number {
  return Math.max(2, (width - labelColumnPx) / count);
}

/** From the start of the track; negative before the first week. */
export function datePositionPx(date: string, first: string, weekPx: number): number {
  return (daysBetween(first, date) / 7) * weekPx;
}

/** The week under a pointer at `x` pixels from the start of the track, or null outside the weeks. */
export function weekIndexAt(x: number, weekPx: number, count: number): number | null {
  const index = Math.floor(x / weekPx);
  return index >= 0 && index < count ? index : null;
}

/** The block reaches into the shown weeks. */
export function blockInWindow(block: Block, window: TimelineWindow): boolean {
  return addWeeks(block.startWeek, block.weeks) > window.first && block.startWeek <= window.last;
}

/** A week-wide mark (slot outline, drop marker) never drawn narrower than 4 px. */
export function markWidthPx(weeks: number, weekPx: number): number {
  return Math.max(4, weeks * weekPx - 2);
}

/** A one-week column (commute segment, actual bar). */
export function columnWidthPx(weekPx: number): number {
  return Math.max(1, weekPx - 1);
}

export function actualBarHeightPx(km: number, scale: number): number {
  return Math.round((km / scale) * actualBarRoomPx);
}

export function blockWidthPx(weeks: number, weekPx: number): number {
  return Math.max(2, weeks * weekPx - 2);
}

export interface WeeklyBar {
  left: number;
  width: number;
  height: number;
}

/** One bar a week, in the week's column, for each week of a height above 0. */
export function weekColumnBars(heights: readonly number[], weekPx: number): WeeklyBar[] {
  const bars: WeeklyBar[] = [];
  heights.forEach((height, i) => {
    if (height > 0) bars.push({ left: i * weekPx, width: columnWidthPx(weekPx), height });
  });
  return bars;
}

/**
 * The SVG path of bars standing on the bottom of a strip `stripPx` tall, their top corners rounded by
 * `cornerPx`. Their sides fall on whole pixels, where the browser puts the sides of a box, so that they
 * stay sharp; a bar taller than the strip reaches above it.
 */
export function barsPath(bars: readonly WeeklyBar[], stripPx: number, cornerPx: number): string {
  return bars
    .map(({ left, width, height }) => {
      const x0 = Math.round(left);
      const x1 = Math.max(x0 + 1, Math.round(left + width));
      const top = stripPx - height;
      const r = Math.min(cornerPx, (x1 - x0) / 2, height);
      if (r <= 0) return `M${x0} ${stripPx}V${top}H${x1}V${stripPx}Z`;
      return `M${x0} ${stripPx}V${top + r}Q${x0} ${top} ${x0 + r} ${top}H${x1 - r}Q${x1} ${top} ${x1} ${top + r}V${stripPx}Z`;
    })
    .join('');
}

/** The week bars inside a block; none below 4 px a week. */
export function blockWeeklyBars(weeklyKm: readonly number[], weekPx: number, baselineKm: number, max: number): WeeklyBar[] {
  if (weekPx < 4) return [];
  return weeklyKm.map((km, i) => ({
    left: i * weekPx + 1,
    width: Math.max(1, weekPx - 3),
    height: Math.max(1, Math.round(((km + baselineKm) / max) * blockBarRoomPx)),
  }));
}

export const blockHandlesMinPx = 16;

/** The week tooltip's left edge: just after the hovered week, kept inside the timeline. */
export function weekTooltipLeft(index: number, weekPx: number, width: number): number {
  return Math.min(labelColumnPx + (index + 1) * weekPx + 8, width - tooltipReservePx);
}

/** The drag tooltip's left edge: at the dragged block's start, kept inside the timeline. */
export function dragTooltipLeft(startPx: number, width: number): number {
  return Math.min(labelColumnPx + startPx, width - tooltipReservePx);
}

export const tooltipTopPx = timelineRowHeights.axis;

/** The shown Mondays, in order. */
export function windowMondays(window: TimelineWindow): string[] {
  return Array.from({ length: window.count }, (_, i) => addWeeks(window.first, i));
}

const raceMarkerRoomPx = 20;
const raceLabelLeastPx = 14;

/**
 * The width a race label may take before the next marker, or for the last one before the track's end
 * (`trackPx` wide), where the track would cut it; null when too little is left for any text. Markers
 * come in date order.
 */
export function raceLabelRoomPx(lefts: readonly number[], trackPx: number): (number | null)[] {
  return lefts.map((left, i) => {
    const room = (lefts[i + 1] ?? trackPx) - left - raceMarkerRoomPx;
    return room >= raceLabelLeastPx ? room : null;
  });
}

/** Text inside a block that starts before the shown weeks begins at the track's start. */
export function blockTextInsetPx(left: number): number | undefined {
  return left < 0 ? -left + 4 : undefined;
}
