/** Heart-rate metrics of a run: time at each whole bpm and the highest 5-second mean. */
import { roundHalfUp, roundTo } from '../numbers/rounding';
import { isPlausibleHr, mean, type DistanceSample } from './series';

export interface HrHistogram {
  /** The lowest bpm with time. */
  from: number;
  /** Seconds at from + k bpm, to 0.1 s. */
  s: number[];
}

// A sample stands for at most 5 s: a dropout of the strap must not pile time onto one bpm.
const maxSampleWeightS = 5;

export function hrHistogram(series: readonly DistanceSample[]): HrHistogram | null {
  const bins = new Map<number, number>();
  for (let i = 0; i < series.length - 1; i++) {
    const hr = series[i].hr;
    if (!isPlausibleHr(hr)) continue;
    const weight = Math.min(maxSampleWeightS, series[i + 1].t - series[i].t);
    if (weight <= 0) continue;
    const bpm = roundHalfUp(hr);
    bins.set(bpm, (bins.get(bpm) ?? 0) + weight);
  }
  if (bins.size === 0) return null;
  const from = Math.min(...bins.keys());
  const to = Math.max(...bins.keys());
  return { from, s: Array.from({ length: to - from + 1 }, (_, k) => roundTo(bins.get(from + k) ?? 0, 1)) };
}

/** The highest mean over windows of about 5 s (at least 3 samples spanning at least 2 s). */
export function maxHr5s(series: readonly DistanceSample[]): number | null {
  const samples = series.filter((s) => isPlausibleHr(s.hr)) as (DistanceSample & { hr: number })[];
  let best: number | null = null;
  let o = 0;
  for (let j = 0; j < samples.length; j++) {
    while (samples[o].t < samples[j].t - 5) o++;
    if (j - o + 1 < 3 || samples[j].t - samples[o].t < 2) continue;
    const windowMean = mean(samples.slice(o, j + 1).map((s) => s.hr));
    if (best === null || windowMean > best) best = windowMean;
  }
  return best === null ? null : roundHalfUp(best);
}
