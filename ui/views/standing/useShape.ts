/**
 * The running-fitness picture behind the shape card and the glance strip: the calibrated HR-based VDOT,
 * marathon shape over the current build (with and without cycling credit), race predictions, the Tanda
 * marathon predictions, the weekly trend and what the goal needs.
 */
import { useMemo } from 'react';
import type { Activity } from '../../engine/activities/activity';
import { addDays } from '../../engine/dates/dates';
import type { ReferenceResult } from '../../engine/model/fitness';
import { hrVdotSeries, shapeCalibration, type ShapeCalibration, vdotTrend, weightedVdot } from '../../engine/shape/hrVdot';
import { marathonShape, type MarathonShape, shapeWindow, type ShapeWindowDays } from '../../engine/shape/marathonShape';
import { goalNeeds, type GoalNeeds, racePredictions, type RacePrediction, tandaPrediction, type TandaPrediction } from '../../engine/shape/predictions';
import type { GoalTarget } from '../../engine/season/goalTargets';
import type { Block, FitnessTest, Race } from '../../engine/types';
import { resultCache } from '../../engine/identity/resultCache';

export interface ShapeInput {
  activities: readonly Activity[];
  tests: readonly FitnessTest[];
  races: readonly Race[];
  reference: ReferenceResult | null;
  hrMax: number;
  manualFactor: number | null;
  goal: GoalTarget | null;
  asOf: string;
  blocks: readonly Block[];
}

export interface ShapeResult {
  cal: ShapeCalibration;
  vdot: number;
  win: ShapeWindowDays;
  ms: MarathonShape;
  msX: MarathonShape;
  ms26: MarathonShape;
  preds: RacePrediction[];
  predsX: RacePrediction[];
  tanda: TandaPrediction | null;
  tandaX: TandaPrediction | null;
  trend: { date: string; vdot: number }[];
  goal: GoalNeeds | null;
}

const tandaWeeks = 8;
const trendDays = 364;

type ShapeBase = Omit<ShapeResult, 'goal'>;

function shapeBase(input: ShapeInput): ShapeBase | null {
  const { activities, asOf, hrMax } = input;
  const cal = shapeCalibration(activities, input.tests, input.races, hrMax, input.manualFactor, input.reference);
  const points = hrVdotSeries(activities, hrMax, cal.factor);
  const vdot = weightedVdot(points, asOf);
  if (vdot === null) return null;
  const firstRun = activities.find((activity) => activity.sport === 'run')?.startLocal.slice(0, 10) ?? null;
  const win = shapeWindow(input.blocks, asOf);
  const ms = marathonShape(activities, asOf, vdot, firstRun, { windowDays: win.days });
  const msX = marathonShape(activities, asOf, vdot, firstRun, { windowDays: win.days, crossTraining: true });
  const ms26 = marathonShape(activities, asOf, vdot, firstRun);
  return {
    cal,
    vdot,
    win,
    ms,
    msX,
    ms26,
    preds: racePredictions(vdot, ms.shape),
    predsX: racePredictions(vdot, msX.shape),
    tanda: tandaPrediction(activities, asOf, tandaWeeks),
    tandaX: tandaPrediction(activities, asOf, tandaWeeks, true),
    trend: vdotTrend(points, addDays(asOf, -trendDays), asOf),
  };
}

export function shapeResult(input: ShapeInput): ShapeResult | null {
  return withGoal(shapeBase(input), input.goal);
}

function withGoal(base: ShapeBase | null, goal: GoalTarget | null): ShapeResult | null {
  return base && { ...base, goal: goal ? goalNeeds(goal.targetTimeS) : null };
}

// The glance strip and the shape card read the same training with different goals.
const sharedShapeBase = resultCache(
  (
    activities: readonly Activity[],
    tests: readonly FitnessTest[],
    races: readonly Race[],
    reference: ReferenceResult | null,
    hrMax: number,
    manualFactor: number | null,
    asOf: string,
    blocks: readonly Block[],
  ) => shapeBase({ activities, tests, races, reference, hrMax, manualFactor, goal: null, asOf, blocks }),
);

export function useShape(input: ShapeInput): ShapeResult | null {
  const { activities, tests, races, reference, hrMax, manualFactor, goal, asOf, blocks } = input;
  const base = useMemo(
    () => sharedShapeBase(activities, tests, races, reference, hrMax, manualFactor, asOf, blocks),
    [activities, tests, races, reference, hrMax, manualFactor, asOf, blocks],
  );
  return useMemo(() => withGoal(base, goal), [base, goal]);
}

/** The marathon prediction of a list (the last of the four). */
export const marathonOf = (predictions: readonly RacePrediction[]) => predictions[predictions.length - 1];
