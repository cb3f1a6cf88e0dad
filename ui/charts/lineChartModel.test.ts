import { describe, expect, it } from 'vitest';
import { formatOneDecimal, formatWhole } from './format';
import { type LineChartData, type LineChartModel, lineChartModel, rememberedLineChartModel } from './lineChartModel';

// Every input a line chart draws from, built afresh on each call as a view's render builds it.
const chartData = (): LineChartData => ({
  dates: ['2024-01-01', '2024-01-02', '2024-01-03'],
  series: [
    { id: 'main', label: 'Main', color: 'var(--series-1)', values: [50, 52, null] },
    { id: 'night', label: 'Night', short: 'night', color: 'var(--context)', values: [48, 55, 51], context: true },
  ],
  band: { lower: [45, 46, 47], upper: [55, 56, 57], label: 'Usual range' },
  markers: { indices: [1], color: 'var(--warning)', label: 'Above', style: 'segments' },
  refLines: [{ value: 40, label: 'floor' }],
  includeZero: false,
  zeroFill: false,
  format: formatWhole,
});

type Change = (data: LineChartData) => LineChartData;

// What a model draws, without its position functions (new closures every time).
const drawnOf = ({ x: _x, y: _y, ...drawn }: LineChartModel) => drawn;

describe('a line chart drawn again', () => {
  it('reuses its model when the same values come in new arrays and objects', () => {
    const first = rememberedLineChartModel('Reused', { data: chartData(), width: 700, height: 170 });
    expect(rememberedLineChartModel('Reused', { data: chartData(), width: 700, height: 170 })).toBe(first);
    expect(rememberedLineChartModel('Another chart', { data: chartData(), width: 700, height: 170 })).not.toBe(first);
  });

  it.each<[string, Change]>([
    ['a date', (d) => ({ ...d, dates: ['2024-01-01', '2024-01-02', '2024-01-04'] })],
    ['a value', (d) => ({ ...d, series: [{ ...d.series[0], values: [50, 52, 53] }, d.series[1]] })],
    ['a missing value', (d) => ({ ...d, series: [d.series[0], { ...d.series[1], values: [48, null, 51] }] })],
    ['a series colour', (d) => ({ ...d, series: [{ ...d.series[0], color: 'var(--series-2)' }, d.series[1]] })],
    ['a series short label', (d) => ({ ...d, series: [d.series[0], { ...d.series[1], short: '7-day' }] })],
    ['a series less', (d) => ({ ...d, series: [d.series[0]] })],
    ['the band', (d) => ({ ...d, band: { lower: [45, 46, 47], upper: [55, 56, 58], label: 'Usual range' } })],
    ['no band', (d) => ({ ...d, band: undefined })],
    ['a marked index', (d) => ({ ...d, markers: { indices: [2], color: 'var(--warning)', label: 'Above', style: 'segments' } })],
    ['the marker style', (d) => ({ ...d, markers: { indices: [1], color: 'var(--warning)', label: 'Above' } })],
    ['a reference line', (d) => ({ ...d, refLines: [{ value: 41, label: 'floor' }] })],
    ['zero in the axis', (d) => ({ ...d, includeZero: true })],
    ['the zero fill', (d) => ({ ...d, zeroFill: true })],
    ['the number format', (d) => ({ ...d, format: formatOneDecimal })],
    ['the tick format', (d) => ({ ...d, tickFormat: formatOneDecimal })],
  ])('works the model out again after a change of %s', (_, change) => {
    rememberedLineChartModel('Changed', { data: chartData(), width: 700, height: 170 });
    const changed = change(chartData());
    expect(drawnOf(rememberedLineChartModel('Changed', { data: changed, width: 700, height: 170 }))).toEqual(drawnOf(lineChartModel(changed, 700, 170)));
  });

  it.each([
    [701, 170],
    [700, 220],
  ])('works the model out again at another size (%i × %i)', (width, height) => {
    const before = rememberedLineChartModel('Resized', { data: chartData(), width: 700, height: 170 });
    const after = rememberedLineChartModel('Resized', { data: chartData(), width, height });
    expect(after).not.toBe(before);
    expect(after.plot).toMatchObject({ width, height });
  });
});

describe('a line chart whose values are finer than its ticks', () => {
  // The running-fitness chart: "45.0 now" in its insight, so its end label may not read "45".
  it('writes the end label with the values\' decimals and the ticks on whole numbers', () => {
    const data: LineChartData = {
      ...chartData(),
      series: [{ id: 'vdot', label: 'VDOT', color: 'var(--series-1)', values: [44.2, 44.6, 45.0] }],
      band: undefined,
      markers: undefined,
      refLines: undefined,
      format: formatOneDecimal,
      tickFormat: formatWhole,
    };
    const model = lineChartModel(data, 700, 180);
    expect(model.endLabels.map((label) => label.text)).toEqual(['45.0']);
    expect(model.grid.every((tick) => Number.isInteger(tick.value) && !tick.text.includes('.'))).toBe(true);
  });
});
