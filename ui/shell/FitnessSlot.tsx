/** The cards the root places in the "Shape & race" section of "Where I stand". */
import { maxHrSetting } from '../engine/activities/heartRateRange';
import { mondayOf } from '../engine/dates/dates';
import { blockAt } from '../engine/plan/plan';
import { marathonGoalTarget } from '../engine/season/goalTargets';
import type { Activity } from '../engine/activities/activity';
import type { FitnessTest, Plan } from '../engine/types';
import { FitnessCard } from '../views/fitness';
import { HrZonesCard, TimeInZonesCard } from '../views/zones';
import type { DerivedState } from './useDerivedState';
import type { ActivityMetricsState } from '../engine/viewInputs';
import type { PlanEditing } from './writes/usePlanEditing';

export interface FitnessSlotProps {
  plan: Plan;
  activities: readonly Activity[];
  tests: readonly FitnessTest[];
  derived: DerivedState;
  metrics: ActivityMetricsState;
  today: string;
  editing: PlanEditing;
  /** Answers the text of a refused write, or null. */
  onExclude: (activityId: string, excluded: boolean) => Promise<string | null>;
  /** Answers the text of a refused write, or null. */
  onUseMaxHr: (bpm: number) => Promise<string | null>;
}

export function FitnessSlot({ plan, activities, tests, derived, metrics, today, editing, onExclude, onUseMaxHr }: FitnessSlotProps) {
  const { training, hr } = derived;
  if (!training) return null;
  const runBlock = blockAt(plan, 'run', mondayOf(today));
  return (
    <>
      <FitnessCard
        training={training}
        tests={tests}
        goal={marathonGoalTarget(plan, today)}
        today={today}
        onSaveTest={editing.onSaveTest}
        onDeleteTest={editing.onDeleteTest}
        races={plan.races}
        onSaveRace={editing.actions.saveRace}
      />
      {hr && (
        <>
          <HrZonesCard
            activities={activities}
            metrics={metrics.metrics}
            pending={metrics.pending}
            hr={hr}
            testDates={derived.testDates}
            races={plan.races}
            settingMaxHr={maxHrSetting(derived.standingSettings)}
            easyFastSPerKm={training.fitness.paces.E.fast}
            today={today}
            onExclude={onExclude}
            onUseMaxHr={onUseMaxHr}
          />
          <TimeInZonesCard
            activities={activities}
            metrics={metrics.metrics}
            hr={hr}
            today={today}
            block={runBlock ? { kind: runBlock.kind, name: runBlock.name } : null}
          />
        </>
      )}
    </>
  );
}
