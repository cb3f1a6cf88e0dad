import { describe, expect, it } from 'vitest';
import { addDays } from '../engine/dates/dates';
import { barAt, barChartModel, barDateLabels, barLayout, barOutline, barPaths, barTicks, barY, rememberedBarChartModel, tallestBar } from './barGeometry';

describe('bar layout', () => {
  it('gives each bar its slot, at most 24 px wide and at least 1', () => {
    expect(barLayout(800, 180, 10)).toMatchObject({ innerWidth: 744, innerHeight: 140, slot: 74.4, barWidth: 24 });
    expect(barLayout(400, 180, 26).barWidth).toBeCloseTo(344 / 26 - 2);
    expect(barLayout(300, 180, 500).barWidth).toBe(1);
    expect(barLayout(300, 180, 0).slot).toBe(244);
  });

  it('scales from 0 to the top tick; nothing high still spans 0 to 1', () => {
    expect(barTicks([12, 37])).toEqual({ ticks: [0, 10, 20, 30, 40], top: 40 });
    expect(barTicks([0, 0]).top).toBe(1);
    expect(barTicks([NaN]).top).toBe(1);
    expect(barY(barLayout(800, 180, 1), 40, 40)).toBe(16);
    expect(barY(barLayout(800, 180, 1), 40, NaN)).toBe(156);
  });

  it('rounds the top corners by at most 4 px and draws no bar of zero height', () => {
    expect(barOutline(0, 10, 20, 2)).toBe('M0.0,12.0L0.0,12.0Q0.0,10.0 2.0,10.0L18.0,10.0Q20.0,10.0 20.0,12.0L20.0,12.0Z');
    expect(barOutline(0, 10, 20, 0)).toBeNull();
    expect(barOutline(0, NaN, 20, NaN)).toBeNull();
  });

  it.each([
    [0, 0],
    [74.3, 0],
    [74.4, 1],
    [743.9, 9],
    [-3, 0], // a pointer on the target's rounded edge
    [760, 9],
  ])('puts a pointer %s px into the slots of ten bars 74.4 px apart on bar %i', (x, bar) => {
    expect(barAt(barLayout(800, 180, 10), x, 10)).toBe(bar);
  });

  it('finds no bar when there is none or no room', () => {
    expect(barAt(barLayout(800, 180, 0), 10, 0)).toBeNull();
    expect(barAt(barLayout(40, 180, 3), 10, 3)).toBeNull();
  });

  it('labels the tallest bar, the first of equal highs, only above 0', () => {
    expect(tallestBar([3, 9, 9, 1])).toBe(1);
    expect(tallestBar([0, 0])).toBeNull();
    expect(tallestBar([])).toBeNull();
  });
});

describe('bar date labels', () => {
  const mondays = (count: number) => Array.from({ length: count }, (_, i) => addDays('2024-01-01', 7 * i));
  it('labels every fourth of 26 weekly bars', () => {
    const labels = barDateLabels(mondays(26), barLayout(800, 180, 26));
    expect(labels.kind === 'dates' && labels.labels.map((l) => l.text)).toEqual(['1 Jan 24', '29 Jan 24', '26 Feb 24', '25 Mar 24', '22 Apr 24', '20 May 24', '17 Jun 24']);
  });
  it('names years when the bars span more than 540 days', () => {
    const labels = barDateLabels(mondays(80), barLayout(800, 180, 80));
    expect(labels.kind === 'years' && labels.bands.map((b) => b.year)).toEqual(['2024', '2025']);
  });
});

describe('bar paths', () => {
  // Four bars' outlines, the third of no height.
  const outlines = ['M1', 'M2', null, 'M4'];
  const looks = (hover: number | null, emphasis: 'last' | 'all') =>
    barPaths(outlines, hover, emphasis).map(({ d, coloured, faded }) => [d, coloured ? 'coloured' : 'plain', faded ? 'faded' : '']);

  it.each([
    ['nothing hovered: the latest bar coloured', null, 'last', [['M1M2', 'plain', ''], ['M4', 'coloured', '']]],
    ['a bar hovered: it is coloured, every other one faded', 1, 'last', [['M1', 'plain', 'faded'], ['M2', 'coloured', ''], ['M4', 'coloured', 'faded']]],
    ['the latest bar hovered', 3, 'last', [['M1M2', 'plain', 'faded'], ['M4', 'coloured', '']]],
    ['every bar emphasised', null, 'all', [['M1M2M4', 'coloured', '']]],
    ['every bar emphasised, one hovered', 0, 'all', [['M1', 'coloured', ''], ['M2M4', 'coloured', 'faded']]],
  ] as const)('%s', (_, hover, emphasis, expected) => {
    expect(looks(hover, emphasis)).toEqual(expected);
  });

  it('draws nothing for bars of no height', () => {
    expect(barPaths([null, null], null, 'last')).toEqual([]);
  });
});

describe('bar chart model', () => {
  const bars = [
    { x: '2024-01-01', value: 12 },
    { x: '2024-01-08', value: 30 },
  ];

  it('is worked out again only when a bar or the size changes', () => {
    const first = rememberedBarChartModel('Kept', { bars, width: 600, height: 180 });
    expect(rememberedBarChartModel('Kept', { bars: bars.map((bar) => ({ ...bar })), width: 600, height: 180 })).toBe(first);
    expect(first).toEqual(barChartModel({ bars, width: 600, height: 180 }));
    for (const changed of [
      { bars: [bars[0], { ...bars[1], value: 31 }], width: 600, height: 180 },
      { bars: [bars[0], { ...bars[1], x: '2024-01-15' }], width: 600, height: 180 },
      { bars: [bars[0]], width: 600, height: 180 },
      { bars, width: 601, height: 180 },
      { bars, width: 600, height: 150 },
    ]) {
      expect(rememberedBarChartModel('Kept', changed)).toEqual(barChartModel(changed));
      rememberedBarChartModel('Kept', { bars, width: 600, height: 180 });
    }
  });
});
