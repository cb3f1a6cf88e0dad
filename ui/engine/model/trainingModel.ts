/**
 * The training state that planning and the views work from, derived afresh from the plan, the activities,
 * the fitness tests and the settings: the fitness in force, the calibrated load model, the test weeks, the
 * gym sessions per week and the per-day actuals.
 *
 * @example
 *   planningContextOf(deriveTraining(plan, activities, tests, settings, todayIso())).vdot
 */
import type { Activity } from '../activities/activity';
import { addWeeks } from '../dates/dates';
import { type CurrentFitness, type ReferenceResult, currentFitness, referenceResult } from './fitness';
import { dailyLoad, dailyLongestRun, perActivityList } from './load';
import { type LoadModel, type PlanningContext, calibrateLoadModel } from './loadModel';
import { planEnd } from '../plan/plan';
import { scheduleTestWeeks } from './testWeeks';
import { gymPerWeekSetting } from './trainingSettings';
import type { FitnessTest, Plan, Settings } from '../types';

export interface TrainingState {
  fitness: CurrentFitness;
  model: LoadModel;
  /** Mondays of the fitness-test weeks. */
  testWeeks: ReadonlySet<string>;
  gymPerWeek: number;
  /** Day to the summed load of its activities. */
  actualDaily: ReadonlyMap<string, number>;
  /** Day to its longest run in km. */
  actualLongestRun: ReadonlyMap<string, number>;
  reference: ReferenceResult;
}

const testHorizonWeeks = 52;

export function deriveTraining(
  plan: Plan,
  activities: readonly Activity[],
  tests: readonly FitnessTest[],
  settings: Settings,
  today: string,
): TrainingState {
  const reference = referenceResult(settings);
  const end = planEnd(plan) ?? addWeeks(today, testHorizonWeeks);
  const { model, actualDaily, actualLongestRun } = activityTraining(activities);
  return {
    fitness: currentFitness(tests, reference, today, plan.races),
    model,
    testWeeks: new Set(scheduleTestWeeks(plan, tests, today, end)),
    gymPerWeek: gymPerWeekSetting(settings),
    actualDaily,
    actualLongestRun,
    reference,
  };
}

/** The part of the training state that the activities alone decide. */
export type ActivityTraining = Pick<TrainingState, 'model' | 'actualDaily' | 'actualLongestRun'>;

/**
 * Worked out once per list of activities: a change of the plan, the tests or the settings does not go over
 * years of activities again, and the page can work it out in a task of its own as the list arrives, before
 * the first screen asks for the training state.
 */
export const activityTraining: (activities: readonly Activity[]) => ActivityTraining = perActivityList((activities) => ({
  model: calibrateLoadModel(activities),
  actualDaily: dailyLoad(activities),
  actualLongestRun: dailyLongestRun(activities),
}));

const contextOf = new WeakMap<TrainingState, PlanningContext>();

/** One object for one training state, so that the weeks kept for a context are found by every view. */
export function planningContextOf(state: TrainingState): PlanningContext {
  let context = contextOf.get(state);
  if (!context) {
    context = { vdot: state.fitness.vdot, model: state.model, testWeeks: state.testWeeks, gymPerWeek: state.gymPerWeek };
    contextOf.set(state, context);
  }
  return context;
}
