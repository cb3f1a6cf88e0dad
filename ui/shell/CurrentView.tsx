/**
 * The one view that is shown, with what the root hands it: each view appears once the data it needs is
 * loaded, and all but "Where I stand" once their code is (laterViews). The Macro plan view starts afresh
 * whenever the block to open with changes.
 *
 * Besides it, one view is drawn ahead, hidden: the Week view, the one a person opens most, once the root
 * allows it (`drawAhead`: its code is in) and the page has been idle since. It is kept in React's
 * `<Activity>` in hidden mode, as React documents it: drawn at a lower priority than anything shown, so a
 * press is never kept waiting by it, its elements in the page but not displayed, its effects not run until
 * it is shown. Shown, it is the view itself, effects and all; left, it is dropped and, once the page is idle
 * again, drawn ahead afresh, so that every visit opens it as a first visit would.
 */
import { Activity, useCallback, useMemo, useState } from 'react';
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
import { useIdleWork } from '../platform/hooks/useIdleWork';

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
  /** Answers the text of a refused write, or null. */
  onExclude: (activityId: string, excluded: boolean) => Promise<string | null>;
  /** Answers the text of a refused write, or null. */
  onUseMaxHr: (bpm: number) => Promise<string | null>;
}

/** The view drawn ahead. */
export const likelyNextView: ViewId = 'week';

/** The shown view and, once `drawAhead` and the page is idle, the likely next view drawn ahead. */
export function CurrentView(props: CurrentViewProps & { drawAhead: boolean }) {
  const { nav, view, drawAhead } = props;
  const shows = useMemo(() => ({ setup: () => nav.show('setup'), season: () => nav.show('season') }), [nav]);
  const copy = useCopyOf(likelyNextView, view);
  const [idleFor, setIdleFor] = useState(-1);
  useIdleWork(
    useCallback(() => {
      if (drawAhead) setIdleFor(copy);
    }, [drawAhead, copy]),
  );
  const nextShown = view === likelyNextView;
  const ahead = drawAhead && idleFor === copy;
  return (
    <>
      {!nextShown && viewElement(view, props, shows)}
      {(nextShown || ahead) && (
        <Activity key={copy} mode={nextShown ? 'visible' : 'hidden'}>
          {viewElement(likelyNextView, props, shows)}
        </Activity>
      )}
    </>
  );
}

/** Which copy of view `id` to draw: a new one each time it is left. */
function useCopyOf(id: ViewId, shown: ViewId): number {
  const [copy, setCopy] = useState({ shown, number: 0 });
  // Set while rendering, as React documents for state that follows a prop: the render is done again at once.
  if (copy.shown !== shown) setCopy({ shown, number: copy.shown === id ? copy.number + 1 : copy.number });
  return copy.number;
}

const noActivities: readonly never[] = [];
const noTests: readonly never[] = [];
const noLongestRuns: ReadonlyMap<string, number> = new Map();

/** Each view's element, handed only what stays the same object while its data do. */
function viewElement(view: ViewId, props: CurrentViewProps, shows: { setup: () => void; season: () => void }) {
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
          onRunSetup={shows.setup}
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
          activities={activities ?? noActivities}
          metrics={metrics.metrics}
          tests={derived.hr?.lthr ?? noTests}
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
          actualLongestRun={training?.actualLongestRun ?? noLongestRuns}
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
          onOpenSeason={shows.season}
          actualWeeks={derived.actualWeeks()}
          metrics={metrics.metrics}
          hr={derived.hr}
        />
      );
  }
  // A view id without its case above does not compile here, rather than drawing nothing.
  const unhandled: never = view;
  return unhandled;
}
