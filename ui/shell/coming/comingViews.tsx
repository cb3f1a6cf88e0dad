/**
 * The views and cards that the root shows but that are not built yet: each takes the props the root
 * hands it (the contract its own module will keep) and shows a plain "coming" panel meanwhile.
 */
import type { PlanningContext } from '../../engine/model/loadModel';
import type { Plan } from '../../engine/types';
import type { ShareProgress } from '../derived';
import type { PlanActions } from '../writes/undoableActions';
import { ComingPanel } from './ComingPanel';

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

export function MacroPlanView(_props: MacroPlanViewProps) {
  return <ComingPanel name="Macro plan" />;
}

