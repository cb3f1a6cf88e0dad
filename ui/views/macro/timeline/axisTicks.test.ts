import { describe, expect, it } from 'vitest';
import { axisTicks } from './axisTicks';
import { timelineWindow, weekWidthPx, windowMondays, type TimelineZoom } from './timelineGeometry';

// The labels of the first ticks, as "year month" text: today 16 Dec 2026, so the first shown Monday is
// 14 Sep 2026, at the starting width of 1200 px.
function labels(zoom: TimelineZoom, count: number, width = 1200): string[] {
  const window = timelineWindow('2026-12-16', zoom);
  const ticks = axisTicks(windowMondays(window), weekWidthPx(width, window.count));
  return ticks
    .filter((tick) => tick.yearLabel || tick.monthLabel)
    .slice(0, count)
    .map((tick) => [tick.yearLabel, tick.monthLabel].filter(Boolean).join(' '));
}

describe('axisTicks', () => {
  it.each([
    // zoom, week width, labels: every month at one year; quarters only, January by its year, below 7 px
    [1, '15.7', ['2026 Sep', 'Oct', 'Nov', 'Dec', '2027 Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug']],
    [3, '6.4', ['2026', '2027', 'Apr', 'Jul', 'Oct', '2028', 'Apr', 'Jul', 'Oct', '2029', 'Apr']],
    [5, '4.0', ['2026', '2027', 'Apr', 'Jul', 'Oct', '2028', 'Apr', 'Jul', 'Oct', '2029', 'Apr']],
  ] as const)('at %s year(s), %s px a week', (zoom, weekPx, expected) => {
    const window = timelineWindow('2026-12-16', zoom);
    expect(weekWidthPx(1200, window.count).toFixed(1)).toBe(weekPx);
    expect(labels(zoom, expected.length)).toEqual(expected);
  });

  it('gives one tick per month at its first Monday, plus the first week, with the January ones marked', () => {
    const ticks = axisTicks(['2026-12-21', '2026-12-28', '2027-01-04', '2027-01-11', '2027-02-01'], 20);
    expect(ticks.map((t) => [t.index, t.month, t.year, t.left])).toEqual([
      [0, 11, 2026, 0],
      [2, 0, 2027, 40],
      [4, 1, 2027, 80],
    ]);
    expect(ticks.map((t) => `${t.yearLabel} ${t.monthLabel}`)).toEqual(['2026 Dec', '2027 Jan', 'null Feb']);
  });

  it('keeps 34 px between labels: a month too close to the first week loses its label', () => {
    // At 10 px a week, October's first Monday is 20 px after the first week's label.
    const ticks = axisTicks(['2026-09-21', '2026-09-28', '2026-10-05', '2026-10-12', '2026-10-19', '2026-10-26', '2026-11-02'], 10);
    expect(ticks.map((t) => t.monthLabel)).toEqual(['Sep', null, 'Nov']);
  });

  it('labels no month between 2 and 3 px a week, only the years', () => {
    const window = timelineWindow('2026-12-16', 5);
    const ticks = axisTicks(windowMondays(window), 2.5);
    expect(ticks.filter((t) => t.monthLabel)).toEqual([]);
    expect(ticks.filter((t) => t.yearLabel).map((t) => t.yearLabel)).toEqual(['2026', '2027', '2028', '2029', '2030', '2031', '2032']);
  });
});
