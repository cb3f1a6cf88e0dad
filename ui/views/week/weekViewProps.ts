import type { Activity } from '../../engine/activities/activity';
import type { HrProfile } from '../../engine/hr/hrProfile';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { WeekActuals } from '../../engine/model/load';
import type { TrainingState } from '../../engine/model/trainingModel';
import type { Plan, WeekEdits } from '../../engine/types';

export interface WeekViewProps {
  plan: Plan;
  activities: readonly Activity[];
  training: TrainingState;
  today: string;
  /** Any date of the shown week. */
  weekStart: string;
  onWeekChange: (monday: string) => void;
  editsByWeek: ReadonlyMap<string, WeekEdits>;
  /** True once stored. */
  onSaveEdits: (edits: WeekEdits) => Promise<boolean>;
  ignored: ReadonlySet<string>;
  onSetIgnored: (findingId: string, ignored: boolean) => void;
  onOpenBlock: (blockId: string) => void;
  onOpenSeason: () => void;
  actualWeeks: ReadonlyMap<string, WeekActuals>;
  metrics: ReadonlyMap<string, ActivityMetrics>;
  hr: HrProfile | null;
}
