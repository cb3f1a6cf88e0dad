/**
 * An effective VDOT from ordinary runs: each run's pace scaled by how hard its mean heart rate says it
 * was, calibrated against the athlete's own races and tests, then weighted by moving time over a window.
 *
 * @example
 *   vdotFromHr(run, 190) // ≈ the VDOT the run's pace and heart rate stand for
 */
import type { Activity } from '../activities/activity';
import { isBelow } from '../checks/compare';
import { addDays, daysBetween } from '../dates/dates';
import type { ReferenceResult } from '../model/fitness';
import { medianOrNull } from '../model/loadModel';
import { maxVdot, vdotFromPerformance, vo2Cost } from '../paces/paces';
import { clamp } from '../numbers/rounding';
import type { FitnessTest, Race } from '../types';

export interface CalibrationPair {
  date: string;
  label: string;
  /** VDOT of the result. */
  actual: number;
  /** VDOT estimated from the matching run's heart rate. */
  fromHr: number;
}

export type CalibrationSource = 'manual' | 'uncalibrated' | 'races-and-tests';

export interface ShapeCalibration {
  factor: number;
  /** Newest first. */
  pairs: CalibrationPair[];
  source: CalibrationSource;
}

export interface HrVdotPoint {
  date: string;
  activityId: string;
  /** Calibrated. */
  vdot: number;
  durationS: number;
}

const minRunS = 1200;
const maxRunSpeedMps = 7;
const calibrationPairs = 3;
const factorRange: readonly [number, number] = [0.75, 1.15];

/** The fraction of the speed at VO2max that a run at this fraction of maximum heart rate was at. */
export function hrSpeedRatio(hrFraction: number): number {
  return Math.exp((hrFraction - 1.00466) / 0.68725);
}

export function isHrEstimableRun(activity: Activity, maxHr: number): boolean {
  const hr = activity.avgHr ?? 0;
  return (
    activity.sport === 'run' &&
    !activity.isTrainer &&
    activity.movingTimeS >= minRunS &&
    activity.distanceM > 0 &&
    hr >= maxHr / 2 &&
    hr <= maxHr &&
    isBelow(activity.distanceM / activity.movingTimeS, maxRunSpeedMps)
  );
}

export function vdotFromHr(activity: Activity, maxHr: number | null): number | null {
  if (maxHr === null || maxHr <= 0 || !isHrEstimableRun(activity, maxHr)) return null;
  const speed = activity.distanceM / (activity.movingTimeS / 60);
  const vdot = vo2Cost(speed / hrSpeedRatio((activity.avgHr ?? 0) / maxHr));
  return vdot > 15 && vdot < maxVdot ? vdot : null;
}

interface Result {
  date: string;
  label: string;
  distanceM: number;
  timeS: number;
}

function calibrationResults(tests: readonly FitnessTest[], races: readonly Race[], reference: ReferenceResult | null): Result[] {
  const results: Result[] = [];
  if (reference) results.push({ date: reference.date, label: reference.label, distanceM: reference.distanceM, timeS: reference.timeS });
  for (const test of tests) results.push({ date: test.date, label: '30′ test', distanceM: test.distanceM, timeS: test.durationS });
  for (const race of races) {
    if (race.lane === 'run' && (race.distanceM ?? 0) > 0 && (race.resultTimeS ?? 0) > 0) {
      results.push({ date: race.date, label: race.name, distanceM: race.distanceM ?? 0, timeS: race.resultTimeS ?? 0 });
    }
  }
  return results;
}

/**
 * The run of the result's day at least 90 % as long as the result and closest to it; the first on a tie.
 * Only runs that give a heart-rate VDOT take part: a copy of the race without heart rate (an export, a
 * second device) must not hide the recording that has it.
 */
function matchingRun(activities: readonly Activity[], result: Result, maxHr: number | null): Activity | null {
  let best: Activity | null = null;
  const day = result.date.slice(0, 10);
  for (const run of activities) {
    if (run.sport !== 'run' || !run.startLocal.startsWith(day)) continue;
    if (isBelow(run.distanceM, 0.9 * result.distanceM) || vdotFromHr(run, maxHr) === null) continue;
    if (best === null || Math.abs(run.distanceM - result.distanceM) < Math.abs(best.distanceM - result.distanceM)) best = run;
  }
  return best;
}

export function shapeCalibration(
  activities: readonly Activity[],
  tests: readonly FitnessTest[],
  races: readonly Race[],
  maxHr: number | null,
  manualFactor: number | null,
  reference: ReferenceResult | null,
): ShapeCalibration {
  const pairs: CalibrationPair[] = [];
  for (const result of calibrationResults(tests, races, reference)) {
    const run = matchingRun(activities, result, maxHr);
    const fromHr = run ? vdotFromHr(run, maxHr) : null;
    if (fromHr === null) continue;
    pairs.push({ date: result.date, label: result.label, actual: vdotFromPerformance(result.distanceM, result.timeS), fromHr });
  }
  pairs.sort((a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : 0));
  if (manualFactor !== null && manualFactor > 0) return { factor: manualFactor, pairs, source: 'manual' };
  const ratio = medianOrNull(pairs.slice(0, calibrationPairs).map((pair) => pair.actual / pair.fromHr));
  if (ratio === null) return { factor: 1, pairs, source: 'uncalibrated' };
  return { factor: clamp(ratio, factorRange[0], factorRange[1]), pairs, source: 'races-and-tests' };
}

export function hrVdotSeries(activities: readonly Activity[], maxHr: number | null, factor: number): HrVdotPoint[] {
  const points: HrVdotPoint[] = [];
  for (const activity of activities) {
    const vdot = vdotFromHr(activity, maxHr);
    if (vdot !== null) points.push({ date: activity.startLocal.slice(0, 10), activityId: activity.id, vdot: vdot * factor, durationS: activity.movingTimeS });
  }
  return points;
}

/** The moving-time-weighted mean of the points of the `days` days ending on the date. */
export function weightedVdot(points: readonly HrVdotPoint[], date: string, days = 30): number | null {
  const from = addDays(date, -(days - 1));
  const inWindow = points.filter((point) => point.date >= from && point.date <= date);
  const weight = inWindow.reduce((sum, point) => sum + point.durationS, 0);
  if (inWindow.length === 0 || weight <= 0) return null;
  return inWindow.reduce((sum, point) => sum + point.vdot * point.durationS, 0) / weight;
}

/** One weighted VDOT a week, stepping back from `to`, oldest first. */
export function vdotTrend(points: readonly HrVdotPoint[], from: string, to: string, days = 30): { date: string; vdot: number }[] {
  const trend: { date: string; vdot: number }[] = [];
  // Each week's window looks only at these, in the same order: years of runs are filtered once, not weekly.
  const earliest = addDays(from, -(days - 1));
  const near = points.filter((point) => point.date >= earliest && point.date <= to);
  for (let date = to; daysBetween(from, date) >= 0; date = addDays(date, -7)) {
    const vdot = weightedVdot(near, date, days);
    if (vdot !== null) trend.push({ date, vdot });
  }
  return trend.reverse();
}
