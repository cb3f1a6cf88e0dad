/**
 * Per-run metrics condensed from one parsed file, kept by the core as JSON beside `metricsVersion` so that
 * files are parsed once. Changing any definition here needs a new version number: stored metrics of
 * another version are computed again. A best effort faster than any athlete runs is a glitch the file
 * kept, and is left out.
 *
 * @example
 *   const metrics = computeActivityMetrics(await parseActivityFile(bytes));
 *   await commands.saveActivityMetrics(id, metricsVersion, JSON.stringify(metrics));
 */
import type { ParsedActivity } from '../files/types';
import { best30Minutes, type Best30 } from './best30';
import { bestDistanceForDuration, bestTimeForDistance, type DurationBest } from './bestEfforts';
import { hrHistogram, maxHr5s, type HrHistogram } from './heartRate';
import { decouplingPct, fadePct, isSteady } from './pacing';
import { isHumanEffort } from '../paces/paces';
import { distanceSeries } from './series';

export const metricsVersion = 2;

export const bestEffortDistances: readonly number[] = [1000, 3000, 5000, 10000, 21097.5];
export const bestEffortDurations: readonly number[] = [180, 720, 1200, 1800, 3600];

export interface DistanceBest {
  distanceM: number;
  /** Seconds, not rounded. */
  timeS: number;
}

export interface ActivityMetrics {
  version: number;
  durationS: number;
  distanceM: number;
  bestDistances: DistanceBest[];
  bestDurations: DurationBest[];
  decouplingPct: number | null;
  steady: boolean;
  fadePct: number | null;
  hrHist: HrHistogram | null;
  hrMax5s: number | null;
  best30: Best30 | null;
}

export type { Best30, DurationBest, HrHistogram };

const decouplingMinS = 3600;
const fadeMinM = 20000;
const best30MinS = 1800;

export function computeActivityMetrics(parsed: ParsedActivity): ActivityMetrics {
  const series = distanceSeries(parsed.records);
  const first = series[0];
  const last = series[series.length - 1];
  const durationS = first ? last.t - first.t : 0;
  const distanceM = first ? last.d - first.d : 0;
  const bestDistances = bestEffortDistances
    .filter((target) => target <= distanceM)
    .flatMap((target): DistanceBest[] => {
      const timeS = bestTimeForDistance(series, target);
      return timeS !== null && isHumanEffort(target, timeS) ? [{ distanceM: target, timeS }] : [];
    });
  const bestDurations = bestEffortDurations
    .filter((duration) => duration <= durationS)
    .map((duration) => bestDistanceForDuration(series, duration))
    .filter((best): best is DurationBest => best !== null && isHumanEffort(best.distanceM, best.durationS));
  const best30 = durationS >= best30MinS ? best30Minutes(series) : null;
  const steady = isSteady(series);
  return {
    version: metricsVersion,
    durationS,
    distanceM,
    bestDistances,
    bestDurations,
    decouplingPct: steady && durationS >= decouplingMinS ? decouplingPct(series) : null,
    steady,
    fadePct: distanceM >= fadeMinM ? fadePct(series, distanceM) : null,
    hrHist: hrHistogram(series),
    hrMax5s: maxHr5s(series),
    best30: best30 !== null && isHumanEffort(best30.distanceM, best30MinS) ? best30 : null,
  };
}
