/**
 * The "At a glance" strip's estimate for the goal's distance: a range, the likely time and the gap to
 * the goal, written the way the distance is usually read (marathons to the minute).
 */
import { formatTime } from '../../engine/dates/durations';
import { goalGap, type GoalGap } from '../../engine/shape/goalGap';
import { goalDistanceFor, goalDistanceNames, predictionRange } from '../../engine/shape/predictions';
import type { GoalTarget } from '../../engine/season/goalTargets';
import type { Settings, GoalDistance } from '../../engine/types';
import { formatTimeNoSeconds } from './shapeTexts';
import type { ShapeResult } from './useShape';

export interface GlanceEstimate {
  distanceName: string;
  range: { lo: string; hi: string; likely: string } | null;
  /** How far the likely time is from the goal, when both exist. */
  gap: GoalGap | null;
}

const predictionIndex: Readonly<Record<GoalDistance, number>> = { '5k': 0, '10k': 1, half: 2, marathon: 3 };
const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

export function glanceEstimate(shape: ShapeResult | null, goal: GoalTarget | null): GlanceEstimate {
  const distance = goalDistanceFor(goal?.distanceM ?? 42_195);
  const marathon = distance === 'marathon';
  const distanceName = marathon ? 'Marathon' : capitalised(goalDistanceNames[distance]);
  if (!shape) return { distanceName, range: null, gap: null };
  const prediction = shape.preds[predictionIndex[distance]];
  let lo: number;
  let hi: number;
  let likely: number;
  if (marathon) {
    const range = predictionRange({ volume: shape.tanda?.marathonS ?? null, speed: prediction.vdotS, endurance: prediction.adjustedS });
    if (!range) return { distanceName, range: null, gap: null };
    ({ lo, hi, mid: likely } = range);
  } else {
    lo = Math.min(prediction.vdotS, prediction.adjustedS);
    hi = Math.max(prediction.vdotS, prediction.adjustedS);
    likely = (prediction.vdotS + prediction.adjustedS) / 2;
  }
  const write = marathon ? formatTimeNoSeconds : formatTime;
  const gap = goal ? goalGap(likely, goal.targetTimeS, distance) : null;
  return { distanceName, range: { lo: write(lo), hi: write(hi), likely: write(likely) }, gap };
}

/** "39:12–39:40", or the one value when both ends read the same. */
export function rangeText(lo: string, hi: string): string {
  return lo === hi ? lo : `${lo}–${hi}`;
}


/** `hr_max` as a number, 190 when missing or not a positive number. */
export function viewMaxHr(settings: Settings): number {
  const bpm = Number(settings.hr_max);
  return settings.hr_max !== undefined && settings.hr_max.trim() !== '' && Number.isFinite(bpm) && bpm > 0 ? bpm : 190;
}

/** `shape_factor` as a number when set. */
export function manualShapeFactor(settings: Settings): number | null {
  const text = settings.shape_factor;
  if (text === undefined || text.trim() === '') return null;
  const factor = Number(text);
  return Number.isFinite(factor) ? factor : null;
}
