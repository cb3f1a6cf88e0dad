/**
 * The one view that is shown, with what the root hands it: each view appears once the data it needs is
 * loaded, and all but "Where I stand" once their code is (laterViews). The Macro plan view starts afresh
 * whenever the block to open with changes.
 */
import { Fragment } from 'react';
import { marathonGoalTarget, nextGoalTarget } from '../engine/season/goalTargets';
import type { AppData } from './data/appData';
import type { FeedbackPrefill } from './feedback/feedbackMessage';
import { StandingView } from '../views/standing';
import { FitnessSlot } from './FitnessSlot';
import { MacroPlanView, MethodsView, SeasonView, SettingsView, SetupWizard, WeekView } from './laterViews';
import type { ViewId } from './frame/views';
import type { ActivityMetricsState } from '../engine/viewInputs';
import type { DerivedState } from './useDerivedState';
import type { PlanEditing } from './writes/usePlanEditing';
import { ViewsWarmUp } from './ViewsWarmUp';

export interface ViewNavigation {
  show: (view: ViewId) => void;
  openWeek: (date: string) => void;
  openBlock: (blockId: string) => void;
  setWeekStart: (monday: string) => void;
}

export interface CurrentViewProps {
  view: ViewId;
  today: string;
  data: AppData;
  derived: DerivedState;
  metrics: ActivityMetricsState;
  editing: PlanEditing;
  nav: ViewNavigation;
  weekStart: string;
  initialSelected: string | null;
  feedbackPrefill: FeedbackPrefill | null;
  syncing: boolean;
  onSync: (full: boolean) => void;
  onReload: () => void;
  onImportSnapshot: () => void;
  onExclude: (activityId: string, excluded: boolean) => void;
  onUseMaxHr: (bpm: number) => void;
}

/** The views drawn ahead by the warm-up: all but the first screen and the set-up wizard. */
const laterViewIds: readonly ViewId[] = ['macro', 'season', 'week', 'methods', 'settings'];

/** The shown view and, while `warmUp` is under way, the others drawn unseen; `onWarmedUp` once they are. */
export function CurrentView(props: CurrentViewProps & { warmUp: boolean; onWarmedUp: () => void }) {
  const others = props.warmUp ? laterViewIds.filter((id) => id !== props.view) : [];
  const warmed = others.flatMap((id) => {
    const element = viewElement(id, props);
    return element ? [<Fragment key={id}>{element}</Fragment>] : [];
  });
  return (
    <>
      {viewElement(props.view, props)}
      {warmed.length > 0 && <ViewsWarmUp views={warmed} onDrawn={props.onWarmedUp} />}
    </>
  );
}

function viewElement(view: ViewId, props: CurrentViewProps) {
  const { today, data, derived, metrics, editing, nav } = props;
  const { plan, activities } = data;
  const { training } = derived;

  switch (view) {
    case 'methods':
      return <MethodsView />;
    case 'settings':
      return (
        <SettingsView
          settings={data.settings}
          settingsLoaded={data.plan !== null}
          onSaved={props.onReload}
          onRunSetup={() => nav.show('setup')}
          onSync={props.onSync}
          syncing={props.syncing}
          onImportStrava={props.onImportSnapshot}
          feedbackPrefill={props.feedbackPrefill}
        />
      );
    case 'setup':
      if (!plan || !activities) return null;
      return (
        <SetupWizard
          plan={plan}
          activities={activities}
          today={today}
          actions={editing.actions}
          onSync={props.onSync}
          syncing={props.syncing}
          measuredMaxHr={derived.hr?.maxHr?.bpm ?? null}
          settings={data.settings}
          onSaved={props.onReload}
          onDone={() => nav.show('standing')}
        />
      );
    case 'standing':
      if (!plan || !activities || activities.length === 0 || !training) return null;
      return (
        <StandingView
          metrics={metrics}
          activities={activities}
          settings={derived.standingSettings}
          asOf={today}
          health={data.health}
          tests={data.tests}
          races={plan.races}
          blocks={plan.blocks}
          reference={training.reference}
          goal={nextGoalTarget(plan, today)}
          marathonGoal={marathonGoalTarget(plan, today)}
          nextKey={derived.nextKey}
          onOpenWeek={nav.openWeek}
          fitnessSlot={
            <FitnessSlot
              plan={plan}
              activities={activities}
              tests={data.tests}
              derived={derived}
              metrics={metrics}
              today={today}
              editing={editing}
              onExclude={props.onExclude}
              onUseMaxHr={props.onUseMaxHr}
            />
          }
        />
      );
    case 'season':
      if (!plan || !training) return null;
      return (
        <SeasonView
          plan={plan}
          training={training}
          today={today}
          editsByWeek={data.weekEdits}
          actualWeeks={derived.actualWeeks()}
          onOpenWeek={nav.openWeek}
          onSaveEdits={editing.onSaveEdits}
          onSaveBlock={editing.actions.saveBlock}
          onReplaceBlocks={editing.actions.replaceBlocks}
          activities={activities ?? []}
          metrics={metrics.metrics}
          tests={derived.hr?.lthr ?? []}
        />
      );
    case 'macro':
      if (!plan || !activities) return null;
      return (
        <MacroPlanView
          key={props.initialSelected ?? 'none'}
          plan={plan}
          today={today}
          actuals={derived.actualWeeks()}
          actions={editing.actions}
          onOpenWeek={nav.openWeek}
          initialSelected={props.initialSelected}
          weekCtx={derived.weekCtx}
          actualLongestRun={training?.actualLongestRun ?? new Map()}
          progress={derived.progress}
        />
      );
    case 'week':
      if (!plan || !activities || !training) return null;
      return (
        <WeekView
          plan={plan}
          activities={activities}
          training={training}
          today={today}
          weekStart={props.weekStart}
          onWeekChange={nav.setWeekStart}
          editsByWeek={data.weekEdits}
          onSaveEdits={editing.onSaveEdits}
          ignored={data.ignored}
          onSetIgnored={editing.writeIgnored}
          onOpenBlock={nav.openBlock}
          onOpenSeason={() => nav.show('season')}
          actualWeeks={derived.actualWeeks()}
          metrics={metrics.metrics}
          hr={derived.hr}
        />
      );
  }
}
