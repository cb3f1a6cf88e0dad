/**
 * Effort calibration: every activity ends up with a relative effort on Strava's scale. Strava's own value
 * wins; else Garmin's training load is converted with the median load-per-effort ratio of activities
 * that carry both; else an effort is estimated from heart rate (Banister TRIMP times a per-sport factor
 * calibrated the same way). Calibration needs 10 pairs; below that the defaults hold.
 *
 * @example
 *   rescaleGarminLoads([garminRunWithLoad145])[0].relativeEffort === 50 // 145 / 2.9
 */
import type { Activity, Sport } from './activity';
import { roundTo } from '../numbers/rounding';

/** The two ends of the heart-rate reserve, in bpm. */
export interface HeartRateRange {
  max: number;
  rest: number;
}

export type EffortGroup = 'run' | 'ride' | 'other';

export const defaultGarminLoadPerEffort = 2.9;
export const defaultHrEffortFactors: Readonly<Record<EffortGroup, number>> = { run: 0.4, ride: 0.27, other: 0.3 };

const minCalibrationSamples = 10;
const calibrationEffortFloor = 5;
const hrCalibrationMinMovingS = 600;
const trimpExponent = 1.92;

export function effortGroup(sport: Sport): EffortGroup {
  return sport === 'run' || sport === 'ride' ? sport : 'other';
}

function calibrated(samples: number[], fallback: number): number {
  if (samples.length < minCalibrationSamples) return fallback;
  const sorted = [...samples].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 === 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// Only Strava efforts above the floor calibrate: tiny efforts make wild ratios.
function isCalibrationEffort(activity: Activity): activity is Activity & { relativeEffort: number } {
  return activity.effortSource === 'strava' && activity.relativeEffort !== null && activity.relativeEffort > calibrationEffortFloor;
}

/** Garmin training load per relative-effort point. */
export function garminLoadScale(activities: readonly Activity[]): number {
  const ratios: number[] = [];
  for (const a of activities) {
    if (isCalibrationEffort(a) && a.trainingLoad !== null && a.trainingLoad > 0) ratios.push(a.trainingLoad / a.relativeEffort);
  }
  return calibrated(ratios, defaultGarminLoadPerEffort);
}

export function rescaleGarminLoads(activities: readonly Activity[]): Activity[] {
  return activities.map(garminLoadRescale(activities));
}

/**
 * The step `rescaleGarminLoads` takes for each activity, with the scale worked out once over all of them:
 * a long list can be mapped with it a part at a time.
 */
export function garminLoadRescale(activities: readonly Activity[]): (activity: Activity) => Activity {
  const scale = garminLoadScale(activities);
  return (a) =>
    a.relativeEffort === null && a.trainingLoad !== null && a.trainingLoad > 0
      ? { ...a, relativeEffort: roundTo(a.trainingLoad / scale, 1), effortSource: 'garmin' }
      : a;
}

/** Banister's training impulse without a sex factor. */
export function hrTrimp(movingTimeS: number, avgHr: number, range: HeartRateRange): number {
  if (range.max <= range.rest || movingTimeS <= 0) return 0;
  const reserve = Math.min(1, Math.max(0, (avgHr - range.rest) / (range.max - range.rest)));
  return (movingTimeS / 60) * reserve * Math.exp(trimpExponent * reserve);
}

/** Relative effort per TRIMP unit for each effort group. */
export function hrEffortFactors(activities: readonly Activity[], range: HeartRateRange): Record<EffortGroup, number> {
  const samples: Record<EffortGroup, number[]> = { run: [], ride: [], other: [] };
  for (const a of activities) {
    if (!isCalibrationEffort(a) || !a.avgHr || a.movingTimeS < hrCalibrationMinMovingS) continue;
    const trimp = hrTrimp(a.movingTimeS, a.avgHr, range);
    if (trimp > 0) samples[effortGroup(a.sport)].push(a.relativeEffort / trimp);
  }
  return {
    run: calibrated(samples.run, defaultHrEffortFactors.run),
    ride: calibrated(samples.ride, defaultHrEffortFactors.ride),
    other: calibrated(samples.other, defaultHrEffortFactors.other),
  };
}

export function fillHrEfforts(activities: readonly Activity[], range: HeartRateRange): Activity[] {
  return activities.map(hrEffortFill(activities, range));
}

/**
 * The step `fillHrEfforts` takes for each activity, with the factors calibrated once over all of them: a
 * long list can be mapped with it a part at a time.
 */
export function hrEffortFill(activities: readonly Activity[], range: HeartRateRange): (activity: Activity) => Activity {
  const factors = hrEffortFactors(activities, range);
  return (a) => {
    if (a.relativeEffort !== null || a.avgHr === null || a.avgHr <= 0 || a.movingTimeS <= 0) return a;
    const trimp = hrTrimp(a.movingTimeS, a.avgHr, range);
    if (trimp <= 0) return a;
    return { ...a, relativeEffort: roundTo(trimp * factors[effortGroup(a.sport)], 1), effortSource: 'hr' };
  };
}
