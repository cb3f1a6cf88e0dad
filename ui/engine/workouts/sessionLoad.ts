/**
 * The planned load of a session: its minutes weighed with the per-minute factors of the load model, a run
 * with a workout step by step at the factor of each step's zone.
 *
 * @example
 *   sessionLoad(gymSession60Minutes, context) === 27 // 60 × 0.45
 */
import type { PlanningContext } from '../model/loadModel';
import type { Session } from '../types';
import { flattenSteps, stepDurationS } from './workout';

// A race is run at about marathon effort or harder, and racing costs more than training at the same pace.
const raceLoadFactor = 1.15;

/** The planned load, unrounded; the generator rounds it when it stores it on the session. */
export function sessionLoad(session: Session, context: PlanningContext): number {
  const { model, vdot } = context;
  const minutes = session.durationS / 60;
  if (session.sport === 'gym') return minutes * model.gymPerMin;
  if (session.sport === 'ride') return minutes * (session.type === 'commute' ? model.commutePerMin : model.ridePerMin);
  if (session.type === 'race') return minutes * model.run.M * raceLoadFactor;
  if (!session.workout) return minutes * model.run.E;
  return flattenSteps(session.workout).reduce((sum, step) => sum + (stepDurationS(step, vdot) / 60) * model.run[step.zone], 0);
}
