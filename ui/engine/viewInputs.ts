/**
 * What the root hands the views beside the stored records: the callbacks through which they change the plan,
 * the share card's progress input and the state of the activity metrics.
 */
import type { ActivityMetrics } from './metrics/activityMetrics';
import type { PlanPart } from './edits/changes';
import type { ProgressInput } from './share/progressFile';
import type { Block, Goal, Race } from './types';

/** Every member records one undo step and resolves once all its commands have finished; none rejects. */
export interface PlanActions {
  saveBlock(block: Block): Promise<void>;
  replaceBlocks(before: Block[], after: Block[], label: string): Promise<void>;
  replacePart(before: PlanPart, after: PlanPart, label: string): Promise<void>;
  deleteBlock(id: string): Promise<void>;
  setCommuteKm(km: number): Promise<void>;
  setCommuteException(weekStart: string, km: number | null): Promise<void>;
  saveRace(race: Race): Promise<void>;
  deleteRace(id: string): Promise<void>;
  saveGoal(goal: Goal): Promise<void>;
  deleteGoal(id: string): Promise<void>;
}

/** The part of the progress file's input that the share card needs from the root. */
export type ShareProgress = Pick<ProgressInput, 'activities' | 'tests' | 'fitness' | 'lthrTests' | 'hr'>;

export interface ActivityMetricsState {
  metrics: ReadonlyMap<string, ActivityMetrics>;
  /** Runs still to measure in the current pass. */
  pending: number;
}
