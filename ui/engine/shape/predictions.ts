/**
 * Race predictions from a VDOT and a marathon shape, what a goal needs, the Tanda marathon equation, the
 * range over three marathon models and a race-day pacing plan.
 *
 * @example
 *   goalNeeds(10800).distance === 'marathon'
 *   tandaMarathonS(60, 300) ≈ 11982
 *   racePacePlan(10800, 10500, 11200, null).halfwayS ≈ 5421
 */
import { type Activity, isImplausible } from '../activities/activity';
import { addDays, isOnDayBetween } from '../dates/dates';
import { formatPace, raceTimeForVdot, vdotFromPerformance } from '../paces/paces';
import { isBelow } from '../checks/compare';
import { roundHalfUp } from '../numbers/rounding';
import type { GoalDistance } from '../types';
import { cyclingCreditKm, requiredLongRunKm, requiredShape, requiredWeeklyKm, shapeNeed } from './marathonShape';

export { formatTime as formatRaceTime } from '../dates/durations';

export const tandaFittedRange: readonly [number, number] = [10_020, 12_960];

export const predictionDistances: readonly { distanceM: number; label: string }[] = [
  { distanceM: 5000, label: '5K' },
  { distanceM: 10_000, label: '10K' },
  { distanceM: 21_097.5, label: 'Half' },
  { distanceM: 42_195, label: 'Marathon' },
];

export const goalDistanceNames: Readonly<Record<GoalDistance, string>> = {
  '5k': '5K',
  '10k': '10K',
  half: 'half marathon',
  marathon: 'marathon',
};

export interface RacePrediction {
  distanceM: number;
  label: string;
  /** From the VDOT alone. */
  vdotS: number;
  /** From the shape-adjusted VDOT. */
  adjustedS: number;
}

export interface GoalNeeds {
  vdot: number;
  weeklyKm: number;
  longRunKm: number;
  /** Required marathon shape, %. */
  shape: number;
  distanceM: number;
  distance: GoalDistance;
}

export interface TandaPrediction {
  weeklyKm: number;
  paceSPerKm: number;
  marathonS: number;
  outsideFittedRange: boolean;
}

export interface RacePacePlan {
  targetSPerKm: number;
  ceilingSPerKm: number;
  cautiousSPerKm: number;
  /** The start band: target + 5 and + 10 s/km. */
  startSPerKm: [number, number];
  settleSPerKm: number;
  halfwayS: number;
  finishS: number;
  goalSPerKm: number | null;
  goalMarginSPerKm: number | null;
}

export type PredictionModel = 'volume' | 'speed' | 'endurance';

export interface PredictionRange {
  lo: number;
  hi: number;
  mid: number;
  models: { id: PredictionModel; label: string; s: number }[];
}

export function goalDistanceFor(metres: number): GoalDistance {
  if (metres < 7500) return '5k';
  if (metres < 15_500) return '10k';
  if (metres < 31_600) return 'half';
  return 'marathon';
}

/** "4:05/km", from the pace rounded to whole seconds. */
export function formatPacePerKm(secondsPerKm: number): string {
  return `${formatPace(secondsPerKm)}/km`;
}

export function pctOfGoal(a: number, b: number): number {
  return Math.min(130, roundHalfUp((a / b) * 100));
}

/** Missing shape lowers the VDOT by at most 40 %; a shape at or above the distance's need leaves it. */
export function shapeAdjustedVdot(vdot: number, shape: number, metres: number): number {
  const f = Math.max(0, 1 - (shapeNeed(metres) - shape) / 100);
  return vdot * Math.min(1, 0.6 + 0.4 * f);
}

export function racePredictions(vdot: number, shape: number): RacePrediction[] {
  return predictionDistances.map(({ distanceM, label }) => ({
    distanceM,
    label,
    vdotS: raceTimeForVdot(vdot, distanceM),
    adjustedS: raceTimeForVdot(shapeAdjustedVdot(vdot, shape, distanceM), distanceM),
  }));
}

export function goalNeeds(targetTimeS: number, metres = 42_195): GoalNeeds {
  const vdot = vdotFromPerformance(metres, targetTimeS);
  const distance = goalDistanceFor(metres);
  return {
    vdot,
    weeklyKm: requiredWeeklyKm(vdot),
    longRunKm: requiredLongRunKm(vdot),
    shape: requiredShape(distance, metres),
    distanceM: metres,
    distance,
  };
}

/** Tanda's equation: weekly km K and mean training pace P (s/km) to a marathon time in seconds. */
export function tandaMarathonS(weeklyKm: number, paceSPerKm: number): number {
  return (17.1 + 140 * Math.exp(-0.0053 * weeklyKm) + 0.55 * paceSPerKm) * 42.195;
}

const tandaMinKm = 20;

export function tandaPrediction(activities: readonly Activity[], date: string, weeks = 8, crossTraining = false): TandaPrediction | null {
  const from = addDays(date, -(weeks * 7 - 1));
  const to = date.slice(0, 10);
  const inWindow = activities.filter((a) => isOnDayBetween(a.startLocal, from, to));
  const runs = inWindow.filter((a) => a.sport === 'run' && !a.isTrainer && a.distanceM > 0 && !isImplausible(a));
  const runKm = runs.reduce((sum, run) => sum + run.distanceM / 1000, 0);
  if (isBelow(runKm, tandaMinKm)) return null;
  const creditKm = crossTraining ? inWindow.reduce((sum, a) => sum + cyclingCreditKm(a), 0) : 0;
  const weeklyKm = (runKm + creditKm) / weeks;
  const paceSPerKm = runs.reduce((sum, run) => sum + run.movingTimeS, 0) / runKm;
  const marathonS = tandaMarathonS(weeklyKm, paceSPerKm);
  return { weeklyKm, paceSPerKm, marathonS, outsideFittedRange: marathonS < tandaFittedRange[0] || marathonS > tandaFittedRange[1] };
}

const modelLabels: readonly [PredictionModel, string][] = [
  ['volume', 'From volume and pace'],
  ['speed', 'From your speed'],
  ['endurance', 'From your endurance'],
];

export function predictionRange(times: Record<PredictionModel, number | null>): PredictionRange | null {
  const models = modelLabels.flatMap(([id, label]) => {
    const s = times[id];
    return s !== null && Number.isFinite(s) && s > 0 ? [{ id, label, s }] : [];
  });
  if (models.length === 0) return null;
  const sorted = models.map((model) => model.s).sort((a, b) => a - b);
  const mid = sorted.length % 2 === 1 ? sorted[(sorted.length - 1) / 2] : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  return { lo: sorted[0], hi: sorted[sorted.length - 1], mid, models };
}

// The first 5 km run in the middle of the start band; the rest is paced so the whole still takes finishS.
const startKm = 5;
const startBand: readonly [number, number] = [5, 10];

export function racePacePlan(finishS: number, ceilingS: number, cautiousS: number, goalS: number | null, metres = 42_195): RacePacePlan {
  const d = metres / 1000;
  const target = finishS / d;
  const startPace = target + (startBand[0] + startBand[1]) / 2;
  const settle = (finishS - startKm * startPace) / (d - startKm);
  const goalPace = goalS === null ? null : goalS / d;
  return {
    targetSPerKm: target,
    ceilingSPerKm: Math.min(ceilingS, finishS) / d,
    cautiousSPerKm: Math.max(cautiousS, finishS) / d,
    startSPerKm: [target + startBand[0], target + startBand[1]],
    settleSPerKm: settle,
    halfwayS: startKm * startPace + (d / 2 - startKm) * settle,
    finishS,
    goalSPerKm: goalPace,
    goalMarginSPerKm: goalPace === null ? null : goalPace - target,
  };
}
