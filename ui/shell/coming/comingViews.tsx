/**
 * The views and cards that the root shows but that are not built yet: each takes the props the root
 * hands it (the contract its own module will keep) and shows a plain "coming" panel meanwhile.
 */
import type { Activity } from '../../engine/activities/activity';
import type { WeekActuals } from '../../engine/model/load';
import type { PlanningContext } from '../../engine/model/loadModel';
import type { TrainingState } from '../../engine/model/trainingModel';
import type { HrProfile, LthrTest } from '../../engine/hr/hrProfile';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { GoalTarget } from '../../engine/season/goalTargets';
import type { Block, BlockKind, FitnessTest, Plan, Race, WeekEdits } from '../../engine/types';
import type { ShareProgress } from '../derived';
import type { PlanActions } from '../writes/undoableActions';
import { ComingPanel } from './ComingPanel';

type MetricsMap = ReadonlyMap<string, ActivityMetrics>;

/** What "Report this" hands the feedback form. */
export interface FeedbackPrefill {
  kind: 'bug' | 'idea';
  what: string;
}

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

export interface WeekViewProps {
  plan: Plan;
  activities: readonly Activity[];
  training: TrainingState;
  today: string;
  weekStart: string;
  onWeekChange: (monday: string) => void;
  editsByWeek: ReadonlyMap<string, WeekEdits>;
  onSaveEdits: (edits: WeekEdits) => void;
  ignored: ReadonlySet<string>;
  onSetIgnored: (findingId: string, ignored: boolean) => void;
  onOpenBlock: (blockId: string) => void;
  onOpenSeason: () => void;
  actualWeeks: ReadonlyMap<string, WeekActuals>;
  metrics: MetricsMap;
  hr: HrProfile | null;
}

export interface FitnessCardProps {
  training: TrainingState;
  tests: readonly FitnessTest[];
  goal: GoalTarget | null;
  today: string;
  onSaveTest: (test: FitnessTest) => void;
  onDeleteTest: (id: string) => void;
  races: readonly Race[];
  onSaveRace: (race: Race) => void;
}

export interface HrZonesCardProps {
  activities: readonly Activity[];
  metrics: MetricsMap;
  pending: number;
  hr: HrProfile;
  testDates: readonly string[];
  races: readonly Race[];
  settingMaxHr: number;
  easyFastSPerKm: number;
  today: string;
  onExclude: (activityId: string, excluded: boolean) => void;
  onUseMaxHr: (bpm: number) => void;
}

export interface TimeInZonesCardProps {
  activities: readonly Activity[];
  metrics: MetricsMap;
  hr: HrProfile;
  today: string;
  block: { kind: BlockKind; name: string } | null;
}

export function SeasonView(_props: SeasonViewProps) {
  return <ComingPanel name="Season" />;
}

export function MacroPlanView(_props: MacroPlanViewProps) {
  return <ComingPanel name="Macro plan" />;
}

export function WeekView(_props: WeekViewProps) {
  return <ComingPanel name="Week" />;
}

export function FitnessCard(_props: FitnessCardProps) {
  return <ComingPanel name="Fitness" />;
}

export function HrZonesCard(_props: HrZonesCardProps) {
  return <ComingPanel name="Heart-rate zones" />;
}

export function TimeInZonesCard(_props: TimeInZonesCardProps) {
  return <ComingPanel name="Time in zones" />;
}
