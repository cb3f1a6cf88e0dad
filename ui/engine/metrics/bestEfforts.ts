/** Fastest time over a distance and longest distance within a duration, each over one run's distance series. */
import type { DistanceSample } from './series';

/**
 * Two pointers: for each end sample the start advances while the rest still covers the target; the
 * overshoot is taken off the first step pro rata, so a 1,000 m best is not the time to 1,003 m.
 */
export function bestTimeForDistance(series: readonly DistanceSample[], targetM: number): number | null {
  let best: number | null = null;
  let o = 0;
  for (let u = 0; u < series.length; u++) {
    while (o < u && series[u].d - series[o + 1].d >= targetM) o++;
    const covered = series[u].d - series[o].d;
    if (o === u || covered < targetM) continue;
    const stepD = series[o + 1].d - series[o].d;
    const stepT = series[o + 1].t - series[o].t;
    let time = series[u].t - series[o].t;
    if (stepD > 0) time -= ((covered - targetM) / stepD) * stepT;
    if (time > 0 && (best === null || time < best)) best = time;
  }
  return best;
}

export interface DurationBest {
  durationS: number;
  distanceM: number;
  /** Mean of the window's heart-rate samples; null when none has one. */
  avgHr: number | null;
}

// A window counts once it spans 98 % of the duration: whole-second samples rarely land exactly on it.
const minWindowShare = 0.98;

export function bestDistanceForDuration(series: readonly DistanceSample[], durationS: number): DurationBest | null {
  let best: DurationBest | null = null;
  let o = 0;
  let hrSum = 0;
  let hrCount = 0;
  for (let m = 0; m < series.length; m++) {
    if (series[m].hr !== null) {
      hrSum += series[m].hr as number;
      hrCount++;
    }
    while (series[m].t - series[o].t > durationS) {
      if (series[o].hr !== null) {
        hrSum -= series[o].hr as number;
        hrCount--;
      }
      o++;
    }
    if (series[m].t - series[o].t < minWindowShare * durationS) continue;
    const distanceM = series[m].d - series[o].d;
    if (best === null || distanceM > best.distanceM) {
      best = { durationS, distanceM, avgHr: hrCount > 0 ? hrSum / hrCount : null };
    }
  }
  return best;
}
