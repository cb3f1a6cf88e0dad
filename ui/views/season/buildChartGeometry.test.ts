import { describe, expect, it } from 'vitest';
import {
  barHeightPx,
  dateLabelPx,
  dateLabelSpan,
  dateLabelStride,
  edgeMoveAllowed,
  firstOpenColumn,
  isDense,
  kmAfterKey,
  kmAtPointer,
  kmLabelBottomPx,
  kmScaleTop,
  rangeScale,
  rangeX,
  rangeY,
  raceMarkBottomPx,
  showsDateLabel,
  shownKm,
  weeksMoved,
} from './buildChartGeometry';

const row = (targetKm: number | null, plannedKm: number, doneKm: number | null = null) => ({ targetKm, plannedKm, doneKm });

describe('the km scale and the bars', () => {
  it.each([
    ['the largest of target, planned and done km', [row(50, 48), row(60, 62, 71)], 71 * 1.12],
    ['never below 10 km', [row(4, 3), row(null, 0)], 10 * 1.12],
    ['no rows at all', [], 10 * 1.12],
  ])('the top is %s, times 1.12', (_, rows, top) => {
    expect(kmScaleTop(rows)).toBeCloseTo(top, 9);
  });

  it('draws a bar as its share of the 140 px area and reads km back from the pointer', () => {
    expect(barHeightPx(28, 56)).toBe(70);
    expect(barHeightPx(-3, 56)).toBe(0);
    // 70 px above the bottom of a 140 px area whose top is 56 km.
    expect(kmAtPointer(300, 230, 56)).toBe(28);
    expect(kmAtPointer(300, 229, 56)).toBe(28);
    expect(kmAtPointer(300, 320, 56)).toBe(0);
  });

  it.each([
    ['far above the area', -2000, 250],
    ['just past the bound', 300 - (251 / 280) * 140, 250],
    ['at the bound', 300 - (250 / 280) * 140, 250],
    ['below it', 300 - (249 / 280) * 140, 249],
  ])('a bar dragged %s holds to the bound of the week km field', (_name, pointerY, km) => {
    expect(kmAtPointer(300, pointerY, 280)).toBe(km);
  });

  it.each([
    [row(50, 48), 63, 63],
    [row(50, 48), null, 50],
    [row(null, 12), null, 12],
  ])('a bar of %o dragged to %s shows %s km', (r, dragged, km) => {
    expect(shownKm(r, dragged)).toBe(km);
  });

  it.each([
    [40, 'ArrowUp', false, 41],
    [40, 'ArrowUp', true, 45],
    [40, 'ArrowDown', true, 35],
    [3, 'ArrowDown', true, 0],
    [0, 'ArrowDown', false, 0],
    [40, 'ArrowLeft', false, null],
    [248, 'ArrowUp', true, 250],
    [250, 'ArrowUp', false, 250],
    [600, 'ArrowUp', false, 600],
    [600, 'ArrowDown', false, 599],
  ])('%s km with %s (Shift %s) becomes %s', (km, key, shift, next) => {
    expect(kmAfterKey(km, key, shift)).toBe(next);
  });

  it('writes the km inside a bar tall enough for it, else above, with a race mark above both', () => {
    expect([kmLabelBottomPx(60), raceMarkBottomPx(60)]).toEqual([46, 62]);
    expect([kmLabelBottomPx(10), raceMarkBottomPx(10)]).toEqual([10, 26]);
  });
});

describe('the date row', () => {
  it.each([
    [12, 1, false],
    [16, 1, false],
    [17, 2, false],
    [24, 2, false],
    [25, 2, true],
    [30, 2, true],
    [31, 4, true],
  ])('%s weeks: every %s-th week is dated, dense %s', (columns, stride, dense) => {
    expect(dateLabelStride(columns)).toBe(stride);
    expect(isDense(columns)).toBe(dense);
  });

  it.each([
    ['wide columns', 12, 60, '28 Sept', 1],
    ['a short date that fits', 16, 45, '14 Dec', 1],
    ['a long date that does not', 16, 45, '28 Sept', 2],
    ['narrow dense columns', 31, 11, '28 Sept', 8],
    ['columns too narrow for any stride', 3, 5, '28 Sept', 4],
  ])('%s: the stride doubles until the longest date fits', (_, columns, columnPx, longest, stride) => {
    expect(dateLabelStride(columns, dateLabelSpan(columnPx, dateLabelPx(longest)))).toBe(stride);
  });

  // Dates of 43 px: two 23 px columns each, so a label two columns from this week's keeps clear of it.
  it.each([
    ['between two labels', 31, 23, 7, [0, 4, 7, 12]],
    ['on a stride column', 31, 23, 8, [0, 4, 8, 12]],
    ['beside a label every other week', 20, 36, 7, [0, 2, 4, 7, 10, 12]],
    ['among labels on every week', 12, 60, 3, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]],
    ['outside the build', 20, 36, -1, [0, 2, 4, 6, 8, 10, 12]],
  ])('always dates the current week, %s, and keeps the labels clear of it', (_, columns, columnPx, current, dated) => {
    const span = dateLabelSpan(columnPx, dateLabelPx('14 Dec'));
    const stride = dateLabelStride(columns, span);
    const shown = Array.from({ length: Math.min(columns, 13) }, (__, i) => i).filter((i) => showsDateLabel(i, stride, current, span));
    expect(shown).toEqual(dated.filter((i) => i < 13));
  });
});

describe('moving a phase edge', () => {
  // A 10-week block ending at column 10, followed by an 8-week block; this week is column 6.
  const edge = { weeks: 10, nextWeeks: 8, boundary: 10, firstOpen: 6 };

  it.each([
    ['no move', edge, 0, true],
    ['one week later', edge, 1, true],
    ['back to the first open week', edge, -4, true],
    ['into a past week', edge, -5, false],
    ['leaving the later block one week', edge, 7, true],
    ['leaving the later block empty', edge, 8, false],
    ['leaving the earlier block empty', { ...edge, firstOpen: 0 }, -10, false],
    ['making the earlier block 104 weeks', { ...edge, weeks: 100 }, 4, true],
    ['making the earlier block 105 weeks', { ...edge, weeks: 100 }, 5, false],
    ['making the later block 105 weeks', { ...edge, nextWeeks: 104, firstOpen: 0 }, -1, false],
    ['an edge already in the past', { ...edge, boundary: 5 }, 1, false],
    ['a build whose weeks are all past', { ...edge, firstOpen: -1 }, 1, false],
  ])('%s: %o moved %s is allowed: %s', (_, e, n, allowed) => {
    expect(edgeMoveAllowed(e, n)).toBe(allowed);
  });

  it.each([
    [100, 100, 30, 0],
    [100, 114, 30, 0],
    [100, 116, 30, 1],
    [100, 40, 30, -2],
    [100, 95, 30, 0],
    [100, 160, 0, 0],
  ])('from x %s to %s with %s px columns moves %s weeks', (start, x, width, weeks) => {
    expect(weeksMoved(start, x, width)).toBe(weeks);
  });

  it('finds the first week that is not past', () => {
    expect(firstOpenColumn([{ past: true }, { past: true }, { past: false }])).toBe(2);
    expect(firstOpenColumn([{ past: true }])).toBe(-1);
  });
});

describe('the range chart', () => {
  it('spans every value and 100 %, 3 points to spare each way', () => {
    expect(rangeScale([88.4, 96.2, 93])).toEqual({ bottom: 85, top: 103 });
    expect(rangeScale([104.2, 97])).toEqual({ bottom: 94, top: 108 });
  });

  it('places values from 4 px at the top over 38 px, clamped to the scale', () => {
    const scale = { bottom: 85, top: 104 };
    expect(rangeY(104, scale)).toBe(4);
    expect(rangeY(85, scale)).toBe(42);
    expect(rangeY(94.5, scale)).toBe(23);
    expect(rangeY(120, scale)).toBe(4);
  });

  it('places dates by week across columns 2 px apart, clamped to the width', () => {
    // 10 columns in 218 px: 20 px each, 22 px from one Monday to the next.
    expect(rangeX('2026-01-05', '2026-01-05', 218, 10)).toBe(0);
    expect(rangeX('2026-01-19', '2026-01-05', 218, 10)).toBe(44);
    expect(rangeX('2026-01-08', '2026-01-05', 218, 10)).toBeCloseTo(9.43, 2);
    expect(rangeX('2025-12-01', '2026-01-05', 218, 10)).toBe(0);
    expect(rangeX('2026-06-01', '2026-01-05', 218, 10)).toBe(218);
  });
});
