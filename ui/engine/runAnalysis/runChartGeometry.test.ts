import { describe, expect, it } from 'vitest';
import type { PacePoint } from './trace';
import { hasPaceLine, kmAtX, nearestPointIndex, quantile, runChartLayout, runChartReadout, runChartTicks, shortClock, xOfKm, yOfHr, yOfPace } from './runChartGeometry';

const pt = (km: number, pace: number | null, hr: number | null = null, t = km * 300): PacePoint => ({ km, t, pace, hr });
const steady = (n: number, hr: number | null = null) => Array.from({ length: n }, (_, i) => pt(i / 10, 300, hr));

describe('runChartLayout', () => {
  it('draws nothing for fewer than two points', () => {
    expect(runChartLayout([pt(0, null)], 800)).toBeNull();
  });

  // A 7-second run gives two points and no pace: its axis read "-1:-10, -1:-5, 0:00…" over no line.
  it.each([
    ['a 7-second run, no pace at all', [pt(0, null, 150), pt(0.021, null, 150)], false],
    ['one paced point after the first', [pt(0, null), pt(0.03, 300)], false],
    ['paced points with a stop between', [pt(0, 300), pt(0.03, null), pt(0.06, 300)], false],
    ['paced points that do not move on', [pt(1, 300), pt(1, 300)], false],
    ['two neighbouring paced points', [pt(0, null), pt(0.03, 300), pt(0.06, 300)], true],
  ])('has a line to draw or not: %s', (_name, trace, line) => {
    expect(hasPaceLine(trace)).toBe(line);
    expect(runChartLayout(trace, 800) !== null).toBe(line);
  });

  it.each([
    ['with heart rate, two panels', 150, 8 + 120 + 18 + 120 + 22],
    ['without, the pace panel alone', null, 8 + 120 + 22],
  ])('is %s high', (_name, hr, height) => {
    const layout = runChartLayout(steady(11, hr), 800);
    expect(layout?.height).toBe(height);
    expect(layout?.hr?.top ?? null).toBe(hr === null ? null : 146);
  });

  it('spans the pace axis over the 2 % to 98 % quantiles, so single spikes are clamped to its edges', () => {
    const trace = [...steady(100), pt(10, 100), pt(10.1, 700)];
    const layout = runChartLayout(trace, 800);
    expect(layout?.pace.axis).toEqual({ low: 290, high: 310 });
    expect(layout && [yOfPace(layout.pace, 100), yOfPace(layout.pace, 300), yOfPace(layout.pace, 700)]).toEqual([8, 68, 128]);
  });

  it('keeps heart rates of 200 and less inside the axis and draws higher rates higher', () => {
    const layout = runChartLayout([pt(0, null, 205), pt(0.5, 300, 210), pt(1, 300, 210)], 800);
    expect(layout?.hr?.axis).toEqual({ low: 195, high: 215 });
    expect(layout?.hr && [yOfHr(layout.hr, 215), yOfHr(layout.hr, 195)]).toEqual([146, 266]);
  });

  it('maps the distance over the inner width, at least 10 px', () => {
    const layout = runChartLayout(steady(11), 800);
    expect(layout && [xOfKm(layout, 0), xOfKm(layout, 1)]).toEqual([44, 788]);
    expect(runChartLayout(steady(11), 50)?.innerWidth).toBe(10);
    expect(layout && [kmAtX(layout, 44), kmAtX(layout, 416)]).toEqual([0, 0.5]);
  });
});

describe('quantile', () => {
  it.each([
    [0.02, 2],
    [0.98, 98],
  ])('takes index ⌊q × (n − 1)⌋: q %d of 1..100 is %d', (q, value) => {
    expect(quantile(Array.from({ length: 100 }, (_, i) => i + 1), q)).toBe(value);
  });

  it('is 0 for no values', () => {
    expect(quantile([], 0.5)).toBe(0);
  });
});

describe('runChartTicks', () => {
  it.each([
    [800, [0, 2, 4, 6, 8, 10]],
    [200, [0, 2.5, 5, 7.5, 10]],
  ])('at %d px gives distance ticks %j', (width, km) => {
    const layout = runChartLayout([pt(0, null), pt(5, 300), pt(10, 300)], width);
    expect(layout && runChartTicks(layout).km).toEqual(km);
  });

  it('keeps only the pace ticks inside the axis', () => {
    const layout = runChartLayout(Array.from({ length: 11 }, (_, i) => pt(i, i < 5 ? 297 : 303)), 800);
    expect(layout?.pace.axis).toEqual({ low: 287, high: 313 });
    expect(layout && runChartTicks(layout).pace).toEqual([290, 300, 310]);
  });
});

describe('run chart hover', () => {
  it('finds the point nearest in km, the first on ties', () => {
    const trace = [pt(0, null), pt(1, 300), pt(2, 300)];
    expect([nearestPointIndex(trace, 0.5), nearestPointIndex(trace, 1.6), nearestPointIndex(trace, 9)]).toEqual([0, 2, 2]);
  });

  it.each([
    [pt(1.254, 300.4, 151.2, 375), true, { title: '1.25 km · 6:15', rows: [{ label: 'Pace', value: '5:00/km' }, { label: 'Heart rate', value: '151 bpm' }] }],
    [pt(1.255, null, null, 3725), true, { title: '1.26 km · 1:02:05', rows: [{ label: 'Pace', value: 'stopped' }, { label: 'Heart rate', value: '– bpm' }] }],
    [pt(0.1, null, null, 45), false, { title: '0.10 km · 0:45', rows: [{ label: 'Pace', value: 'stopped' }] }],
  ])('reads %j', (point, withHr, readout) => {
    expect(runChartReadout(point, withHr)).toEqual(readout);
  });
});

describe('shortClock', () => {
  it.each([
    [0, '0:00'],
    [7, '0:07'],
    [65, '1:05'],
    [3725, '1:02:05'],
  ])('writes %s s as %s', (seconds, text) => {
    expect(shortClock(seconds)).toBe(text);
  });
});
