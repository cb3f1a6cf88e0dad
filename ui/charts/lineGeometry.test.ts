import { describe, expect, it } from 'vitest';
import { addDays } from '../engine/dates/dates';
import { dateLabels, labelsApart, hoveredIndex, lineAxis, lineChartMargins, lineSlotLeft, type Plot, pointX, spreadLabels, valueY } from './lineGeometry';

const plot: Plot = { width: 800, height: 220, margins: lineChartMargins };

describe('lineAxis', () => {
  it.each([
    ['60..64 without zero pads to 59..65', [60, 62, 64], false, [58, 60, 62, 64, 66]],
    ['60..64 with zero starts at 0', [60, 62, 64], true, [0, 20, 40, 60, 80]],
    ['a flat series without zero pads by 1', [5, 5], false, [4, 4.5, 5, 5.5, 6]],
    ['negative values with zero reach 1 at least', [-12, -3], true, [-15, -10, -5, 0, 5]],
    ['no finite value spans 0 to 1', [null, NaN], true, [0, 0.2, 0.4, 0.6, 0.8, 1]],
  ] as const)('%s', (_, values, includeZero, ticks) => {
    const axis = lineAxis(values, includeZero);
    expect(axis.ticks).toEqual(ticks);
    expect([axis.low, axis.high]).toEqual([ticks[0], ticks[ticks.length - 1]]);
  });
});

describe('positions', () => {
  it('spreads points over the inner width and values over the inner height', () => {
    expect([pointX(plot, 0, 3), pointX(plot, 1, 3), pointX(plot, 2, 3)]).toEqual([40, 384, 728]);
    expect(pointX(plot, 0, 1)).toBe(40);
    const axis = { low: 0, high: 100, ticks: [0, 100] };
    expect([valueY(plot, axis, 0), valueY(plot, axis, 100)]).toEqual([196, 12]);
    expect(valueY(plot, { low: 5, high: 5, ticks: [5] }, 5)).toBe(196);
  });

  it.each([
    [40, 3, 0],
    [384, 3, 1],
    [560, 3, 2],
    [1000, 3, null],
    [-200, 3, null],
    [10, 3, 0],
    [100, 0, null],
  ])('pointer at %s over %s points hovers %s', (pointer, count, index) => {
    expect(hoveredIndex(plot, pointer, count)).toBe(index);
  });
});

describe('dateLabels', () => {
  const days = (count: number) => Array.from({ length: count }, (_, i) => addDays('2023-01-01', i));
  const labelsOf = (dates: string[]) =>
    dateLabels(dates, (i) => pointX(plot, i, dates.length), (i) => lineSlotLeft(plot, i, dates.length), pointX(plot, dates.length - 1, dates.length));

  it('writes dates up to 540 days apart, every k-th from the first', () => {
    const labels = labelsOf(days(541));
    expect(labels.kind).toBe('dates');
    if (labels.kind !== 'dates') return;
    expect(labels.labels.map((l) => l.text).slice(0, 2)).toEqual(['1 Jan 23', '1 Apr 23']);
    expect(labels.labels.length).toBe(7);
  });

  it('writes years over 541 days, every second year shaded', () => {
    const labels = labelsOf(days(542));
    expect(labels.kind).toBe('years');
    if (labels.kind !== 'years') return;
    expect(labels.bands.map((b) => [b.year, b.shade !== null])).toEqual([
      ['2023', false],
      ['2024', true],
    ]);
    const shade = labels.bands[1].shade!;
    expect(shade.x).toBeCloseTo((pointX(plot, 364, 542) + pointX(plot, 365, 542)) / 2);
    expect(shade.x + shade.width).toBeCloseTo(728);
  });

  it('labels a single date and no dates without throwing', () => {
    expect(labelsOf(['2024-01-01'])).toEqual({ kind: 'dates', labels: [{ x: 40, text: '1 Jan 24' }] });
    expect(labelsOf([])).toEqual({ kind: 'dates', labels: [] });
  });
});

describe('spreadLabels', () => {
  it.each([
    ['5 px apart are pushed to 14, the lower one down', [100, 95], [109, 95]],
    ['far apart stay', [10, 100], [10, 100]],
    ['three in a pile step down', [50, 50, 50], [50, 64, 78]],
  ])('%s', (_, ys, placed) => {
    expect(spreadLabels(ys)).toEqual(placed);
  });

  it.each([
    ['two at the floor: the upper steps up from it, over the date labels', [200, 200], [186, 200]],
    ['one pushed past the floor moves the one above it up', [190, 195, 40], [186, 200, 40]],
    ['labels above the floor stay', [100, 150], [100, 150]],
  ])('%s', (_, ys, placed) => {
    expect(spreadLabels(ys, 14, 200)).toEqual(placed);
  });
});

describe('labelsApart', () => {
  it('drops a date label that would crowd the one before it', () => {
    const labels = [0, 40, 80, 120].map((x) => ({ x, text: '15 Sept 26' }));
    expect(labelsApart(labels).map((l) => l.x)).toEqual([0, 80]);
    expect(labelsApart(labels.map((l) => ({ ...l, x: l.x * 2 }))).map((l) => l.x)).toEqual([0, 80, 160, 240]);
  });
});
