/**
 * The numbers and words of the shape card: times without seconds, pace texts, the goal delta, the three
 * marathon estimates and their range, the calibration words and the pace bar's scale and note.
 *
 * @example
 *   formatTimeNoSeconds(11080) === '3:05'; goalDelta(10831, 10800)?.text === '1 min over goal'
 */
import { formatDate } from '../../engine/dates/dates';
import { formatTime } from '../../engine/dates/durations';
import { roundHalfUp, roundTo } from '../../engine/numbers/rounding';
import { formatPace } from '../../engine/paces/paces';
import { goalGap } from '../../engine/shape/goalGap';
import type { ShapeCalibration } from '../../engine/shape/hrVdot';
import { predictionRange, type PredictionRange, type RacePacePlan, type TandaPrediction } from '../../engine/shape/predictions';
import { marathonOf, type ShapeResult } from './useShape';

const marathonKm = 42.195;

/** "3:05": hours and minutes, the minute rounded half up. */
export function formatTimeNoSeconds(seconds: number): string {
  const minutes = roundHalfUp(seconds / 60);
  return `${Math.floor(minutes / 60)}:${String(minutes % 60).padStart(2, '0')}`;
}

/** A pace in seconds per km as "m:ss", rounded to whole seconds. */
export const formatPaceMinSec = (secondsPerKm: number) => formatPace(secondsPerKm);

export interface GoalDelta {
  text: string;
  good: boolean;
}

export function goalDelta(predictedS: number, goalS: number | null): GoalDelta | null {
  if (goalS === null) return null;
  const minutes = roundHalfUp((predictedS - goalS) / 60);
  if (minutes === 0) return { text: 'on goal', good: true };
  return minutes < 0 ? { text: `${-minutes} min under goal`, good: true } : { text: `${minutes} min over goal`, good: false };
}

export function tandaFormulaValues(tanda: TandaPrediction) {
  return {
    K: roundHalfUp(tanda.weeklyKm),
    P: roundHalfUp(tanda.paceSPerKm),
    pace: roundHalfUp(tanda.marathonS / marathonKm),
    time: formatTime(tanda.marathonS),
  };
}

export interface MarathonEstimates {
  speedS: number;
  enduranceS: number;
  volumeS: number | null;
  range: PredictionRange;
}

export function marathonEstimates(shape: ShapeResult): MarathonEstimates {
  const marathon = marathonOf(shape.preds);
  const volumeS = shape.tanda?.marathonS ?? null;
  const range = predictionRange({ volume: volumeS, speed: marathon.vdotS, endurance: marathon.adjustedS }) as PredictionRange;
  return { speedS: marathon.vdotS, enduranceS: marathon.adjustedS, volumeS, range };
}

/** Rides count toward the cautious time once the credited shape averages at least 1 km a week of cycling. */
export const creditsCycling = (shape: ShapeResult) => shape.msX.avgWeeklyCrossKm >= 1;

export function cautiousTime(shape: ShapeResult, enduranceS: number): number {
  return shape.tandaX && creditsCycling(shape) ? marathonOf(shape.predsX).adjustedS : enduranceS;
}

/** "on track" or "<n> min to find", against the middle estimate: the glance strip's rule and words. */
export function goalGapWords(middleS: number, goalS: number): string {
  const gap = goalGap(middleS, goalS, 'marathon');
  return gap.onTrack ? 'on track' : `${gap.text} to find`;
}

export function calibrationWords(cal: ShapeCalibration): string {
  const factor = roundTo(cal.factor, 3).toFixed(3);
  if (cal.source === 'manual') return `× ${factor} (set in Settings)`;
  if (cal.source === 'uncalibrated') return 'uncalibrated (no race or test run with heart rate yet)';
  const pairs = cal.pairs.slice(0, 3).map((pair) => `${pair.label} (${formatDate(pair.date)})`);
  return `× ${factor} from ${pairs.join(', ')}`;
}

export interface PaceScale {
  left: number;
  span: number;
  at: (pace: number) => number;
}

/** Faster to the left: from the faster of ceiling and goal pace less 5 s to the cautious pace plus 5 s; positions in per cent. */
export function paceScale(plan: RacePacePlan): PaceScale {
  const left = Math.min(plan.ceilingSPerKm, plan.goalSPerKm ?? Infinity) - 5;
  const span = Math.max(1, plan.cautiousSPerKm + 5 - left);
  return { left, span, at: (pace) => Math.min(100, Math.max(0, ((pace - left) / span) * 100)) };
}

/** The sentence about the goal pace after the bar's legend, or null without a goal. */
export function goalPaceSentence(plan: RacePacePlan): string | null {
  if (plan.goalSPerKm === null || plan.goalMarginSPerKm === null) return null;
  const goal = formatPaceMinSec(plan.goalSPerKm);
  if (plan.goalMarginSPerKm < -1) {
    const faster = roundHalfUp(-plan.goalMarginSPerKm);
    const ending = plan.goalSPerKm >= plan.ceilingSPerKm ? ', but within your speed limit: possible on a great day, risky from the gun' : ' and beyond your speed limit';
    return ` Goal pace ${goal}/km is ${faster} s/km faster than your training supports${ending}.`;
  }
  return ` Goal pace ${goal}/km is within what your training supports.`;
}
