/**
 * What the root hands the views beside the stored records: the callbacks through which they change the plan,
 * the share card's progress input and the state of the activity metrics.
 */
import type { ActivityMetrics } from './metrics/activityMetrics';
import type { PlanPart } from './edits/changes';
import type { ProgressInput } from './share/progressFile';
import type { Block, Goal, Race } from './types';

/** Every member records one undo step and resolves once all its commands have finished; none rejects. */
/** Each resolves true once every write of its change was stored (a change of nothing counts as stored). */
export interface PlanActions {
  saveBlock(block: Block): Promise<boolean>;
  replaceBlocks(before: Block[], after: Block[], label: string): Promise<boolean>;
  replacePart(before: PlanPart, after: PlanPart, label: string): Promise<boolean>;
  deleteBlock(id: string): Promise<boolean>;
  setCommuteKm(km: number): Promise<boolean>;
  setCommuteException(weekStart: string, km: number | null): Promise<boolean>;
  saveRace(race: Race): Promise<boolean>;
  deleteRace(id: string): Promise<boolean>;
  saveGoal(goal: Goal): Promise<boolean>;
  deleteGoal(id: string): Promise<boolean>;
}

/** The part of the progress file's input that the share card needs from the root. */
export type ShareProgress = Pick<ProgressInput, 'activities' | 'tests' | 'fitness' | 'lthrTests' | 'hr'>;

export interface ActivityMetricsState {
  metrics: ReadonlyMap<string, ActivityMetrics>;
  /** Runs still to measure in the current pass. */
  pending: number;
}
