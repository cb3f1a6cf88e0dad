/**
 * The per-minute load factors with which planned sessions are weighed, calibrated to the athlete's own
 * efforts, and the planning context that the week generator and the checks read.
 *
 * @example
 *   calibrateLoadModel(runsWithEffortPerMinute1_2).run.E === 1.125 // 0.75 × 1.2 / 0.8
 */
import type { Activity } from '../activities/activity';
import { timeLoadFactors } from './load';
import { clamp } from '../numbers/rounding';
import type { Zone } from '../types';

export interface LoadModel {
  /** Load per minute of running in each zone. */
  run: Record<Zone, number>;
  ridePerMin: number;
  commutePerMin: number;
  gymPerMin: number;
}

/** What the week generator and the checks need of the training state. */
export interface PlanningContext {
  vdot: number;
  model: LoadModel;
  /** Mondays of the fitness-test weeks. */
  testWeeks: ReadonlySet<string>;
  /** 0 to 2; 2 when absent. */
  gymPerWeek?: number;
}

export const defaultLoadModel: LoadModel = {
  run: { E: 0.75, jog: 0.6, M: 1.3, H: 1.5, T: 1.7, I: 2.2, R: 2.4, test: 2, hill: 2.2 },
  ridePerMin: 0.5,
  commutePerMin: 0.35,
  gymPerMin: 0.45,
};

/** The middle value, the mean of the two middle values for an even count, or null for none. */
export function medianOrNull(values: readonly number[]): number | null {
  if (values.length === 0) return null;
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 === 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// Short activities make noisy per-minute efforts, so only those over ten minutes take part.
const minCalibrationMovingS = 600;
const minRideMovingS = 2700;

function effortPerMinute(activity: Activity): number | null {
  if (activity.relativeEffort === null || activity.movingTimeS <= minCalibrationMovingS) return null;
  return activity.relativeEffort / (activity.movingTimeS / 60);
}

type EffortGroup = 'run' | 'ride' | 'commute' | 'gym';

// Each activity counts in one group at most.
function effortGroupOf(a: Activity): EffortGroup | null {
  if (a.sport === 'run') return 'run';
  if (a.sport === 'strength') return 'gym';
  if (a.sport !== 'ride') return null;
  if (a.isCommute) return 'commute';
  return a.movingTimeS > minRideMovingS ? 'ride' : null;
}

export function calibrateLoadModel(activities: readonly Activity[], base: LoadModel = defaultLoadModel): LoadModel {
  // One pass over every activity for the four groups' samples.
  const samples: Record<EffortGroup, number[]> = { run: [], ride: [], commute: [], gym: [] };
  for (const activity of activities) {
    const group = effortGroupOf(activity);
    if (group === null) continue;
    const effort = effortPerMinute(activity);
    if (effort !== null) samples[group].push(effort);
  }
  const runMedian = medianOrNull(samples.run);
  const rideMedian = medianOrNull(samples.ride);
  const commuteMedian = medianOrNull(samples.commute);
  const gymMedian = medianOrNull(samples.gym);
  // Runs that load like the time-based estimate of a run without effort keep the factors as they are.
  const scale = runMedian ? clamp(runMedian / timeLoadFactors.run, 0.5, 2) : 1;
  const run = Object.fromEntries(Object.entries(base.run).map(([zone, factor]) => [zone, factor * scale])) as LoadModel['run'];
  return {
    run,
    ridePerMin: rideMedian ?? base.ridePerMin,
    commutePerMin: commuteMedian ?? base.commutePerMin,
    gymPerMin: gymMedian ?? base.gymPerMin,
  };
}
