/**
 * The page's root: it holds everything loaded from the native core, runs the data flows (full reload,
 * Garmin sync, snapshot import), keeps the undo stack, and draws the sidebar, the top bar, the banners and
 * the one view that is shown. Views change plan data only through the callbacks handed down from here.
 */
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { mondayOf } from '../engine/dates/dates';
import { MethodsProvider } from '../methods/MethodsProvider';
import { commands } from '../platform/commands';
import { CurrentView, type ViewNavigation } from './CurrentView';
import { useAppData } from './data/useAppData';
import { type FeedbackPrefill, supportButtonOn } from './feedback/feedbackMessage';
import { SupportButton } from './feedback/SupportButton';
import { ErrorBanner, StatusBanner } from './frame/Banners';
import { LoadingScreen } from './frame/LoadingScreen';
import { NoActivities } from './frame/NoActivities';
import { scrollToTop } from './frame/scrollToTop';
import { Sidebar } from './frame/Sidebar';
import { SyncButton } from './frame/SyncButton';
import { TopBar } from './frame/TopBar';
import { type ViewId, viewHeading } from './frame/views';
import { useActivityMetrics } from './metrics/useActivityMetrics';
import { isSetupDue, useSetupTrigger } from './setupTrigger';
import { activitySpanText } from './data/shellTexts';
import { useGarminSync } from './sync/useGarminSync';
import { useSnapshotImport } from './sync/useSnapshotImport';
import { useStartupSync } from './sync/useStartupSync';
import { useTopBarSync } from './sync/useTopBarSync';
import { useTheme } from './theme';
import { UpdateBanner } from './updates/UpdateBanner';
import { UpdatedBanner } from './updates/UpdatedBanner';
import { useStartupNotices } from './updates/useStartupNotices';
import { useDerivedState } from './useDerivedState';
import { useHrSettings } from './useHrSettings';
import { useIdleWork } from '../platform/hooks/useIdleWork';
import { useWeeksAhead } from './useWeeksAhead';
import { loadLaterViews, prepareViewsAhead } from './laterViews';
import { useToday } from '../platform/widgets/today';
import { useShownWeek } from './useShownWeek';
import { UndoButton } from './writes/UndoButton';
import { useMainScrollKeys } from './frame/useMainScrollKeys';
import { useReadingPlace } from './frame/useReadingPlace';
import { useFocusClearOfBars } from './frame/useFocusClearOfBars';
import { usePlanEditing } from './writes/usePlanEditing';
import { useUndoShortcut } from './writes/useUndoShortcut';

const nothingYet = () => undefined;

/** Days of runs whose metrics are measured. */
const metricsWindowDays = 460;

function reportText(error: string): string {
  return `Paceloom showed this error:\n${error}\n\nWhat I was doing: `;
}

export function App() {
  const [view, setShownView] = useState<ViewId>('standing');
  const main = useRef<HTMLElement>(null);
  // Each view opens at its top, as on a first visit, not where the view before it was left scrolled.
  const setView = useCallback((next: ViewId) => {
    scrollToTop(main.current);
    setShownView(next);
  }, []);
  const [status, setStatus] = useState('');
  const [error, setError] = useState('');
  // A banner's "×" (or the update offer's "Later") goes with its banner: the keyboard goes on from the
  // view's heading, just above it.
  const heading = useRef<HTMLHeadingElement>(null);
  const dismissed = (dismiss: () => void) => {
    dismiss();
    heading.current?.focus({ preventScroll: true });
  };
  const [feedbackPrefill, setFeedbackPrefill] = useState<FeedbackPrefill | null>(null);
  const [initialSelected, setInitialSelected] = useState<string | null>(null);
  const today = useToday();
  const { weekStart, setWeekStart } = useShownWeek(mondayOf(today), view === 'week');

  const store = useAppData(commands, setError, setStatus);
  const { data, reloadAll } = store;
  const editing = usePlanEditing(store, commands, setError);
  const { state: metrics } = useActivityMetrics(
    data.activities,
    today,
    metricsWindowDays,
    data.storedMetrics,
  );
  const derived = useDerivedState(data, metrics, today);
  useIdleWork(derived.actualWeeks);
  // The other views' code is read once the first screen with the data is on screen; then the view drawn
  // ahead (CurrentView) may be.
  const [drawAhead, setDrawAhead] = useState(false);
  // A page taken down before that code came in draws nothing (its document, a test's, may be gone).
  const shown = useRef(false);
  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);
  const loadLaterViewsThenDrawAhead = useCallback(
    () =>
      loadLaterViews().then(() => {
        if (shown.current) setDrawAhead(true);
      }),
    [],
  );
  useIdleWork(data.activities === null ? nothingYet : loadLaterViewsThenDrawAhead);
  // Once the plan's weeks are generated: what the Macro plan and Season views open with.
  useWeeksAhead(data.plan, derived.weekCtx, today, () => {
    const { plan, activities } = data;
    const { training } = derived;
    if (!plan || !activities || !training) return;
    const actuals = derived.actualWeeks();
    void prepareViewsAhead(
      { plan, today, actuals, weekCtx: derived.weekCtx, actualLongestRun: training.actualLongestRun },
      { plan, training, today, editsByWeek: data.weekEdits, actualWeeks: actuals, activities, metrics: metrics.metrics, tests: derived.hr?.lthr ?? [] },
    );
  });
  const hrSettings = useHrSettings(derived.hr, store.storeSetting);

  const nav: ViewNavigation = useMemo(
    () => ({
      show: setView,
      setWeekStart,
      openWeek: (date) => {
        setWeekStart(mondayOf(date));
        setView('week');
      },
      openBlock: (blockId) => {
        setInitialSelected(blockId);
        setView('macro');
      },
    }),
    [setView, setWeekStart],
  );
  const showSettings = useCallback(() => setView('settings'), [setView]);
  const showSetup = useCallback(() => setView('setup'), [setView]);
  const showMethods = useCallback(() => setView('methods'), [setView]);

  const banners = useMemo(() => ({ setStatus, setError }), []);
  const { syncing, runGarminSync } = useGarminSync(reloadAll, banners);
  useStartupSync(runGarminSync);
  const notices = useStartupNotices();
  const syncFromTopBar = useTopBarSync(runGarminSync, showSettings, banners);
  const importSnapshot = useSnapshotImport(reloadAll, banners);
  // Handed to the views once, so that a banner text does not redraw them.
  const syncFromView = useCallback((full: boolean) => void runGarminSync(full, false), [runGarminSync]);
  const reload = useCallback(() => void reloadAll(), [reloadAll]);
  const startImport = useCallback(() => void importSnapshot(), [importSnapshot]);

  const drawn = data.activities !== null;
  useTheme(drawn ? data.settings.theme : null);
  useSetupTrigger(isSetupDue(data.plan, data.settings), showSetup);
  useUndoShortcut(editing.undoLast);
  useMainScrollKeys(main);
  useReadingPlace(main);
  useFocusClearOfBars(main);

  const selectFromSidebar = (next: ViewId) => {
    if (next === 'macro') setInitialSelected(null);
    setView(next);
  };
  const reportError = () => {
    setFeedbackPrefill({ kind: 'bug', what: reportText(error) });
    setError('');
    setView('settings');
  };

  const { activities } = data;
  const supportFab = view !== 'setup' && supportButtonOn(data.settings);
  return (
    <MethodsProvider onShowAll={showMethods}>
      <div className={supportFab ? 'app has-support-fab' : 'app'}>
        <Sidebar view={view} onSelect={selectFromSidebar} />
        <main ref={main} className="main">
          <TopBar
            headingRef={heading}
            heading={viewHeading(view)}
            note={view === 'standing' && activities ? activitySpanText(activities) : undefined}
            actions={
              view !== 'setup' && (
                <>
                  <UndoButton undoStack={editing.undoStack} onUndo={() => void editing.undoLast()} />
                  <SyncButton
                    hasSynced={Boolean(data.settings.garmin_last_sync)}
                    syncing={syncing}
                    onSync={() => void syncFromTopBar()}
                    onImport={showSettings}
                  />
                </>
              )
            }
          />
          {notices.releaseNotes && (
            <UpdatedBanner {...notices.releaseNotes} onDismiss={() => dismissed(notices.dismissReleaseNotes)} />
          )}
          {notices.update && <UpdateBanner update={notices.update} onDismiss={() => dismissed(notices.dismissUpdate)} />}
          <StatusBanner text={status} onDismiss={() => dismissed(() => setStatus(''))} />
          <ErrorBanner text={error} onReport={reportError} onDismiss={() => dismissed(() => setError(''))} />
          {activities === null && <LoadingScreen />}
          {view === 'standing' && activities?.length === 0 && (
            <NoActivities onConnect={showSettings} onImport={startImport} />
          )}
          <CurrentView
            drawAhead={drawAhead}
            view={view}
            today={today}
            data={data}
            derived={derived}
            metrics={metrics}
            editing={editing}
            nav={nav}
            weekStart={weekStart}
            initialSelected={initialSelected}
            feedbackPrefill={feedbackPrefill}
            syncing={syncing}
            onSync={syncFromView}
            onReload={reload}
            onImportSnapshot={startImport}
            onExclude={hrSettings.onExclude}
            onUseMaxHr={hrSettings.onUseMaxHr}
          />
        </main>
        {supportFab && <SupportButton />}
      </div>
    </MethodsProvider>
  );
}
