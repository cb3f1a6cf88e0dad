/**
 * The 30 minutes with the most distance, and the mean heart rate of its last 20 minutes: a threshold test
 * hidden in an ordinary hard run.
 */
import { roundHalfUp, roundTo } from '../numbers/rounding';
import { mean, type DistanceSample } from './series';

export interface Best30 {
  /** Seconds from the first sample. */
  startS: number;
  /** Whole metres. */
  distanceM: number;
  /** Mean heart rate of minutes 10 to 30, to 0.1; null with 300 or fewer samples there. */
  hrLast20: number | null;
}

const windowS = 1800;
const minSpanS = 1764;
const hrFromS = 600;
const minHrSamples = 300;

function bestWindowStart(series: readonly DistanceSample[]): { start: number; distance: number } | null {
  let best: { start: number; distance: number } | null = null;
  let o = 0;
  for (let m = 0; m < series.length; m++) {
    while (series[o].t < series[m].t - windowS) o++;
    if (series[m].t - series[o].t < minSpanS) continue;
    const distance = series[m].d - series[o].d;
    if (best === null || distance > best.distance) best = { start: series[o].t, distance };
  }
  return best;
}

export function best30Minutes(series: readonly DistanceSample[]): Best30 | null {
  const best = bestWindowStart(series);
  if (!best) return null;
  const hrs = series
    .filter((s) => s.t >= best.start + hrFromS && s.t <= best.start + windowS && s.hr !== null && s.hr > 60)
    .map((s) => s.hr as number);
  return {
    startS: roundHalfUp(best.start - series[0].t),
    distanceM: roundHalfUp(best.distance),
    hrLast20: hrs.length > minHrSamples ? roundTo(mean(hrs), 1) : null,
  };
}
