import { describe, expect, it } from 'vitest';
import { tooltipLeft } from './tooltipPlacement';

describe('tooltipLeft', () => {
  // A 1280 px window's bar chart is about 560 px wide; "123.4 km/week on average" takes about 200 px.
  it.each([
    ['a bar in the middle: right of its slot', { left: 200, right: 220 }, 200, 560, 8, 228],
    ['the last bar: flipped left of its slot', { left: 530, right: 544 }, 200, 560, 8, 322],
    ['a box that just fits on the right stays there', { left: 340, right: 352 }, 200, 560, 8, 360],
    ['a point near the right edge: left of the point', { left: 700, right: 700 }, 180, 800, 12, 508],
    ['no room on either side: against the right edge', { left: 150, right: 160 }, 200, 280, 8, 80],
    ['a box wider than the plot starts at its left edge', { left: 100, right: 110 }, 320, 280, 8, 0],
    ['an unmeasured box keeps the old place', { left: 530, right: 544 }, 0, 560, 8, 552],
  ])('%s', (_, anchor, boxWidth, plotWidth, gap, left) => {
    expect(tooltipLeft(anchor, boxWidth, plotWidth, gap)).toBe(left);
  });

  it('keeps every averaged tooltip of a five-year chart inside the plot', () => {
    const plotWidth = 400;
    const slot = (plotWidth - 56) / 60;
    for (let i = 0; i < 60; i += 1) {
      const left = tooltipLeft({ left: 40 + i * slot, right: 40 + (i + 1) * slot }, 210, plotWidth, 8);
      expect(left).toBeGreaterThanOrEqual(0);
      expect(left + 210).toBeLessThanOrEqual(plotWidth);
    }
  });
});
