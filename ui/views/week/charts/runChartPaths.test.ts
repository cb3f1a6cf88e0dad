import { describe, expect, it } from 'vitest';
import { runChartLayout } from '../../../engine/runAnalysis/runChartGeometry';
import type { PacePoint } from '../../../engine/runAnalysis/trace';
import { runChartPaths } from './runChartPaths';

const pt = (km: number, pace: number | null, hr: number | null = null): PacePoint => ({ km, t: km * 300, pace, hr });

describe('runChartPaths', () => {
  it('breaks the pace line at a stop and keeps the heart-rate line going', () => {
    const trace = [pt(0, null, 140), pt(1, 300, 150), pt(2, null, 150), pt(3, 300, 150), pt(4, 300, 150)];
    const layout = runChartLayout(trace, 800);
    expect(layout && runChartPaths(trace, layout)).toEqual({
      pace: 'M230.0,68.0M602.0,68.0L788.0,68.0',
      hr: 'M44.0,236.0L230.0,176.0L416.0,176.0L602.0,176.0L788.0,176.0',
    });
  });

  it('draws no heart-rate line without a heart-rate panel', () => {
    const trace = [pt(0, null), pt(1, 300)];
    const layout = runChartLayout(trace, 800);
    expect(layout && runChartPaths(trace, layout).hr).toBeNull();
  });
});
