/**
 * The two lines of the run chart as SVG paths, drawn with the chart kit's path helper so a stop (a null
 * pace) leaves a gap.
 *
 * @example
 *   runChartPaths(trace, layout).hr === null // without a heart-rate panel
 */
import { linePath } from '../../../charts/paths';
import { type RunChartLayout, xOfKm, yOfHr, yOfPace } from '../../../engine/runAnalysis/runChartGeometry';
import type { PacePoint } from '../../../engine/runAnalysis/trace';

export function runChartPaths(trace: readonly PacePoint[], layout: RunChartLayout): { pace: string; hr: string | null } {
  const xOf = (i: number) => xOfKm(layout, trace[i].km);
  const { hr } = layout;
  return {
    pace: linePath(trace.map((p) => p.pace), xOf, (pace) => yOfPace(layout.pace, pace)),
    hr: hr ? linePath(trace.map((p) => p.hr), xOf, (rate) => yOfHr(hr, rate)) : null,
  };
}
