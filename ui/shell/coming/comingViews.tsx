/**
 * The views and cards that the root shows but that are not built yet: each takes the props the root
 * hands it (the contract its own module will keep) and shows a plain "coming" panel meanwhile.
 */
import type { Activity } from '../../engine/activities/activity';
import type { WeekActuals } from '../../engine/model/load';
import type { PlanningContext } from '../../engine/model/loadModel';
import type { TrainingState } from '../../engine/model/trainingModel';
import type { LthrTest } from '../../engine/hr/hrProfile';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { Block, Plan, WeekEdits } from '../../engine/types';
import type { ShareProgress } from '../derived';
import type { PlanActions } from '../writes/undoableActions';
import { ComingPanel } from './ComingPanel';

type MetricsMap = ReadonlyMap<string, ActivityMetrics>;

export interface SeasonViewProps {
  plan: Plan;
  training: TrainingState;
  today: string;
  editsByWeek: ReadonlyMap<string, WeekEdits>;
  actualWeeks: ReadonlyMap<string, WeekActuals>;
  onOpenWeek: (date: string) => void;
  onSaveEdits: (edits: WeekEdits) => void;
  onSaveBlock: (block: Block) => void;
  onReplaceBlocks: (before: Block[], after: Block[], label: string) => void;
  activities: readonly Activity[];
  metrics: MetricsMap;
  /** The heart-rate profile's 30-minute tests. */
  tests: readonly LthrTest[];
}

export interface MacroPlanViewProps {
  plan: Plan;
  today: string;
  actuals: ReadonlyMap<string, { runKm: number; rideKm: number }>;
  actions: PlanActions;
  onOpenWeek: (date: string) => void;
  initialSelected: string | null;
  /** Absent while there is no training state. */
  weekCtx?: PlanningContext;
  actualLongestRun: ReadonlyMap<string, number>;
  progress?: ShareProgress;
}

export function SeasonView(_props: SeasonViewProps) {
  return <ComingPanel name="Season" />;
}

export function MacroPlanView(_props: MacroPlanViewProps) {
  return <ComingPanel name="Macro plan" />;
}

