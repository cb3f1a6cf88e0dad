// What a line chart writes on its value axis and where it puts the zero fill's labels: no two ticks read
// the same, a whole format keeps its ticks on whole numbers, a finer step is written with its own decimals.
import { describe, expect, it } from 'vitest';
import { decimalsWritten, formatOneDecimal, formatSigned, formatWhole } from './format';
import { type LineChartData, lineChartModel } from './lineChartModel';
import { zoneLabelYs } from './lineGeometry';

const chart = (values: number[], format: (value: number) => string, includeZero: boolean, more: Partial<LineChartData> = {}): LineChartData => ({
  dates: values.map((_, i) => `2024-01-${String(i + 1).padStart(2, '0')}`),
  series: [{ id: 'main', label: 'Main', color: 'var(--series-1)', values }],
  includeZero,
  zeroFill: false,
  format,
  ...more,
});

const tickTexts = (data: LineChartData) => lineChartModel(data, 800, 220).grid.map((tick) => tick.text);

describe('tick labels', () => {
  it.each([
    ['running fitness 51.6–54.2, whole: ticks on whole numbers', [51.6, 54.2], formatWhole, false, ['50', '51', '52', '53', '54', '55', '56']],
    ['resting heart rate 43–48, whole', [43, 48], formatWhole, false, ['42', '44', '46', '48', '50']],
    ['halves below zero, whole: never −1 twice', [-1.5, 0.5], formatWhole, true, ['−2', '−1', '0', '1']],
    ['halves below zero, one decimal', [-1.3, 0.4], formatOneDecimal, true, ['−1.5', '−1.0', '−0.5', '0.0', '0.5', '1.0']],
    ['quarters, whole: whole steps instead', [0, 1.2], formatWhole, true, ['0', '1', '2']],
    ['quarters, one decimal: written with two', [0, 1.2], formatOneDecimal, true, ['0.00', '0.25', '0.50', '0.75', '1.00', '1.25']],
    ['quarters below zero, one decimal', [-0.2, 0.9], formatOneDecimal, true, ['−0.25', '0.00', '0.25', '0.50', '0.75', '1.00']],
    ['form around −30, signed', [-33, 12], formatSigned, true, ['−40', '−30', '−20', '−10', '0', '+10', '+20']],
    ['a flat series, whole', [5, 5], formatWhole, false, ['4', '5', '6']],
  ] as const)('%s', (_, values, format, includeZero, texts) => {
    const written = tickTexts(chart([...values], format, includeZero));
    expect(written).toEqual(texts);
    expect(new Set(written).size).toBe(written.length);
  });

  it('keeps a scale of its own: Body Battery stops at 100', () => {
    const model = lineChartModel(chart([62, 100, 97], formatWhole, false, { bounds: { low: 0, high: 100 } }), 800, 170);
    expect(model.axis.high).toBe(100);
    expect(Math.max(...model.axis.ticks)).toBeLessThanOrEqual(100);
    expect(model.axis.low).toBeLessThanOrEqual(62);
    const low = lineChartModel(chart([0, 3, 20], formatWhole, false, { bounds: { low: 0, high: 100 } }), 800, 170);
    expect(low.axis.low).toBe(0);
  });

  it.each([
    [formatWhole, 0],
    [formatSigned, 0],
    [formatOneDecimal, 1],
  ])('reads how many decimals a format writes (%#)', (format, decimals) => {
    expect(decimalsWritten(format)).toBe(decimals);
  });
});

describe('zero-fill labels beside a reference line', () => {
  // The plot of a Form chart 150 px high: top 12, bottom 126.
  it.each([
    ['no reference line', [], { above: 24, below: 120 }],
    ['a line on the bottom: "▼" goes above its label', [122], { above: 24, below: 108 }],
    ['a line 20 px up: clear already', [102], { above: 24, below: 120 }],
    ['two lines near the bottom: above both', [122, 110], { above: 24, below: 96 }],
    ['a line at the top: "▲" goes below its label', [8], { above: 24, below: 120 }],
    ['a line just under the top: "▲" goes below its label', [20], { above: 34, below: 120 }],
  ])('%s', (_, refLabelYs, placed) => {
    expect(zoneLabelYs(12, 126, refLabelYs)).toEqual(placed);
  });

  it('keeps "heavy fatigue" and "▼ Fatigued" apart when the axis ends at −30', () => {
    const data = chart([-28, -5, 10], formatSigned, true, { zeroFill: true, refLines: [{ value: -30, label: 'heavy fatigue' }] });
    const model = lineChartModel(data, 800, 150);
    expect(model.axis.low).toBe(-30);
    expect(Math.abs(model.zoneLabels.below - model.refLines[0].labelY)).toBeGreaterThanOrEqual(14);
  });
});
