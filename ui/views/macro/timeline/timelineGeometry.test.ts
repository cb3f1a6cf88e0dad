import { describe, expect, it } from 'vitest';
import { laneWeeks } from '../../../engine/plan/plan';
import { makeBlock, makePlan, makeRace } from '../../../engine/plan/fixtures';
import { laneScaleKm, pastActuals, racesInWindow } from './timelineData';
import {
  actualBarHeightPx,
  barsPath,
  blockInWindow,
  blockWeeklyBars,
  blockWidthPx,
  datePositionPx,
  dragTooltipLeft,
  markWidthPx,
  raceLabelRoomPx,
  blockTextInsetPx,
  timelineHeightPx,
  timelineWindow,
  weekIndexAt,
  weekColumnBars,
  weekTooltipLeft,
  weekWidthPx,
} from './timelineGeometry';

describe('the shown weeks', () => {
  it.each([
    [1, 71, '2026-09-14', '2028-01-17', '15.72'],
    [3, 175, '2026-09-14', '2030-01-14', '6.38'],
    [5, 279, '2026-09-14', '2032-01-12', '4.00'],
  ] as const)('at %s year(s): %s weeks from %s to %s, %s px a week at 1200 px', (zoom, count, first, last, weekPx) => {
    const window = timelineWindow('2026-12-16', zoom);
    expect(window).toEqual({ first, count, last });
    expect(weekWidthPx(1200, count).toFixed(2)).toBe(weekPx);
  });

  it('never draws a week narrower than 2 px, and stacks the rows to 262 px', () => {
    expect(weekWidthPx(280, 279)).toBe(2);
    expect(timelineHeightPx).toBe(262);
  });

  it.each([
    ['the first Monday', '2026-09-14', 0],
    ['a Thursday, three sevenths into its week', '2026-09-17', 30 / 7],
    ['the Monday after a 10 px week', '2026-09-21', 10],
    ['a day before the window', '2026-09-13', -10 / 7],
  ])('places %s', (_name, date, px) => {
    expect(datePositionPx(date, '2026-09-14', 10)).toBeCloseTo(px, 9);
  });

  it.each([
    [-0.1, null],
    [0, 0],
    [9.99, 0],
    [10, 1],
    [709.9, 70],
    [710, null],
  ])('x = %s px is week %s of 71 at 10 px', (x, index) => {
    expect(weekIndexAt(x, 10, 71)).toBe(index);
  });

  it('draws a block that reaches into the window, not one that ends before it or starts after it', () => {
    const window = timelineWindow('2026-12-16', 1);
    const inside = (startWeek: string, weeks: number) => blockInWindow(makeBlock({ startWeek, weeks }), window);
    expect(inside('2026-09-07', 1)).toBe(false);
    expect(inside('2026-09-07', 2)).toBe(true);
    expect(inside('2028-01-17', 4)).toBe(true);
    expect(inside('2028-01-24', 4)).toBe(false);
  });
});

describe('sizes', () => {
  it('draws a 1-week block at 4 px a week 2 px wide with one bar of 1 px', () => {
    expect(blockWidthPx(1, 4)).toBe(2);
    expect(blockWeeklyBars([40], 4, 0, 60)).toEqual([{ left: 1, width: 1, height: 15 }]);
    expect(blockWeeklyBars([40], 3.9, 0, 60)).toEqual([]);
  });

  it('adds the commute to a cycling block bar and never draws a bar under 1 px', () => {
    expect(blockWeeklyBars([120, 0], 15.7, 30, 150)).toEqual([
      { left: 1, width: 12.7, height: 22 },
      { left: 16.7, width: 12.7, height: 4 },
    ]);
    expect(blockWeeklyBars([0], 15.7, 0, 60)[0].height).toBe(1);
  });

  it.each([
    [42.4, 60, 16],
    [0.9, 60, 0],
    [75, 75, 22],
  ])('an actual of %s km on a %s km scale stands %s px', (km, scale, px) => {
    expect(actualBarHeightPx(km, scale)).toBe(px);
  });

  it('puts a bar in the column of each week above 0, none in the others', () => {
    expect(weekColumnBars([3, 0, 5], 15.7)).toEqual([
      { left: 0, width: 14.7, height: 3 },
      { left: 31.4, width: 14.7, height: 5 },
    ]);
    expect(weekColumnBars([0, 0], 4)).toEqual([]);
  });

  it.each([
    ['on whole pixels, as a box is laid out', [{ left: 16.7, width: 12.7, height: 4 }], 22, 0, 'M17 22V18H29V22Z'],
    ['with its top corners rounded', [{ left: 1, width: 12.7, height: 22 }], 22, 1, 'M1 22V1Q1 0 2 0H13Q14 0 14 1V22Z'],
    ['a 1 px bar rounded by half a pixel', [{ left: 1, width: 1, height: 15 }], 22, 1, 'M1 22V7.5Q1 7 1.5 7H1.5Q2 7 2 7.5V22Z'],
    ['taller than its strip, reaching above it', [{ left: 0, width: 2, height: 6 }], 4, 0, 'M0 4V-2H2V4Z'],
    ['one after another in one path', [{ left: 0, width: 3, height: 1 }, { left: 4, width: 3, height: 2 }], 4, 0, 'M0 4V3H3V4ZM4 4V2H7V4Z'],
    ['nothing for no bars', [], 22, 1, ''],
  ])('draws bars %s', (_what, bars, stripPx, cornerPx, path) => {
    expect(barsPath(bars, stripPx, cornerPx)).toBe(path);
  });

  it('never draws a slot or drop mark under 4 px', () => {
    expect(markWidthPx(1, 4)).toBe(4);
    expect(markWidthPx(18, 4)).toBe(70);
  });

  it('gives a race label the room before the next marker or the track\'s end, none when under 14 px are left', () => {
    // Markers two weeks apart at 13 px a week leave 6 px; three weeks leave 19 px.
    expect(raceLabelRoomPx([100, 126, 165, 400], 900)).toEqual([null, 19, 215, 480]);
    expect(raceLabelRoomPx([100, 890], 900)).toEqual([770, null]);
    expect(raceLabelRoomPx([], 900)).toEqual([]);
  });

  it('starts the text of a block that begins before the window at the start of the track', () => {
    expect(blockTextInsetPx(-50)).toBe(54);
    expect(blockTextInsetPx(0)).toBeUndefined();
  });

  it('keeps both tooltips 220 px inside the right edge', () => {
    expect(weekTooltipLeft(10, 15.7, 1200)).toBeCloseTo(84 + 11 * 15.7 + 8, 9);
    expect(weekTooltipLeft(70, 15.7, 1200)).toBe(980);
    expect(dragTooltipLeft(100, 1200)).toBe(184);
    expect(dragTooltipLeft(1000, 1200)).toBe(980);
  });
});

describe('timeline data', () => {
  const window = timelineWindow('2026-12-16', 1);

  it('shows actuals only before this week, even when this week has some', () => {
    const actuals = new Map([
      ['2026-12-07', { runKm: 40, rideKm: 0 }],
      ['2026-12-14', { runKm: 12, rideKm: 5 }],
    ]);
    expect(pastActuals(actuals, ['2026-11-30', '2026-12-07', '2026-12-14'], '2026-12-14')).toEqual([
      null,
      { runKm: 40, rideKm: 0 },
      null,
    ]);
  });

  it('scales a lane to its largest planned or actual km, never under the floor', () => {
    const plan = makePlan({ blocks: [makeBlock({ startWeek: '2026-12-28', startKm: 50, peakKm: 72 })], commute: { kmPerWeek: 40, exceptions: {} } });
    const run = laneWeeks(plan, 'run', window.first, window.last);
    const ride = laneWeeks(plan, 'ride', window.first, window.last);
    expect(laneScaleKm(60, run, [30])).toBe(72);
    expect(laneScaleKm(60, run, [80.5])).toBe(80.5);
    expect(laneScaleKm(150, ride, [20])).toBe(150);
    expect(laneScaleKm(60, [], [])).toBe(60);
  });

  it('keeps races from the first Monday up to the Monday after the last shown week', () => {
    const races = ['2026-09-13', '2026-09-14', '2028-01-24', '2028-01-25'].map((date, i) => makeRace({ id: `r${i}`, date }));
    expect(racesInWindow(races, window).map((race) => race.date)).toEqual(['2026-09-14', '2028-01-24']);
    // That Monday is drawn at the right edge of the track.
    expect(datePositionPx('2028-01-24', window.first, 10)).toBe(710);
  });
});
