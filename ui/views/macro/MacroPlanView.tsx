import { memo, useDeferredValue, useMemo, useReducer, useRef } from 'react';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { formatDate } from '../../engine/dates/dates';
import type { LibraryApplication } from '../../engine/library/planLibraryPlacement';
import type { PlanningContext } from '../../engine/model/loadModel';
import type { Block, Plan } from '../../engine/types';
import { keepFindings } from '../../engine/identity/keepIdentity';
import { useIdentityCache } from '../../platform/hooks/useIdentityCache';
import { useValueAfterFrame } from '../../platform/hooks/useAfterFrame';
import { useEscapeLayer } from '../../platform/hooks/useEscapeLayer';
import { useStableCallback } from '../../platform/hooks/useLatest';
import { useSingleRun } from '../../platform/hooks/useSingleRun';
import { WorkingButton } from '../../platform/widgets/WorkingButton';
import type { PlanActions, ShareProgress } from '../../engine/viewInputs';
import { ShareCard } from '../share';
import { BlocksAndChecks } from './BlocksAndChecks';
import { BlocksTable } from './BlocksTable';
import { MacroToolRow, type Zoom } from './MacroToolRow';
import { initialMacroViewState, macroViewReducer } from './macroViewState';
import { PlanLibraryCard } from './PlanLibraryCard';
import { type LibraryForm, libraryOutcome, libraryRefused, upcomingRunRaces, withRaceStillUpcoming } from './planLibraryModel';
import { type WeekKm, commuteCardShown, dropPlanWeeks, keptChecksFunction, recentRunKm, runKmByWeek, shownPlan } from './macroModel';
import { GoalsCard } from './races/GoalsCard';
import { RacesCard } from './races/RacesCard';
import { PlanTimeline } from './timeline/PlanTimeline';
import type { PlanSlot } from './timeline/planTimelineTypes';
import { useValueAtRest } from './useValueAtRest';

// A drag step changes only the shown plan (and, a moment later, the findings): the cards that depend on
// neither are memoised with stable handlers so that a step redraws the timeline and the checks alone.
const MemoRacesCard = memo(RacesCard);
const MemoGoalsCard = memo(GoalsCard);
const MemoToolRow = memo(MacroToolRow);
const MemoShareCard = memo(ShareCard);
const MemoPlanLibraryCard = memo(PlanLibraryCard);
const MemoBlocksAndChecks = memo(BlocksAndChecks);
const MemoBlocksTable = memo(BlocksTable);
const MemoPlanTimeline = memo(PlanTimeline);

const isNoPreview = (block: Block | null) => block === null;

/** How long a drag's pointer, or the block editor's keys, rest before the checks follow the plan they preview. */
const checksRestMs = 180;

export interface MacroPlanViewProps {
  plan: Plan;
  today: string;
  actuals: WeekKm;
  actions: PlanActions;
  onOpenWeek: (date: string) => void;
  initialSelected: string | null;
  /** Absent while there is no training state. */
  weekCtx?: PlanningContext;
  actualLongestRun: ReadonlyMap<string, number>;
  progress?: ShareProgress;
}

/** The long-term plan: races and goals, the blocks of both lanes over the years, the library, checks and sharing. */
export function MacroPlanView({ plan, today, actuals, actions, onOpenWeek, initialSelected, weekCtx, actualLongestRun, progress }: MacroPlanViewProps) {
  const [state, dispatch] = useReducer(macroViewReducer, initialSelected, initialMacroViewState);
  const { zoom, selectedId, editPreview, dragPreviewing, slot, raceEditId, shareOpen, tableShown, commuteForced } = state;
  const library = useMemo(() => state.library && withRaceStillUpcoming(state.library, upcomingRunRaces(plan, today)), [state.library, plan, today]);
  const libraryOpen = library !== null;
  const racesRef = useRef<HTMLDivElement>(null);
  const handOffFocus = useFocusHandOff();

  const runKm = runKmByWeek(actuals);
  // The longest runs count only with a training state; without one a fresh empty map must not rerun the checks.
  const longestRuns = weekCtx ? actualLongestRun : null;
  // The checks follow later plans from the first plan's weeks, so the plan is not a dependency here.
  const checksFor = useMemo(
    () => keptChecksFunction({ plan, today, actuals, weekCtx, actualLongestRun }),
    // oxlint-disable-next-line react-hooks/exhaustive-deps -- the plan is left out on purpose, as said above
    [today, actuals, weekCtx, longestRuns],
  );
  // The library's outcome is the view's: the card shows it, the timeline and the checks preview it. Its
  // block ids are made here, once for each change of what it depends on.
  const outcome = useMemo(() => (library ? libraryOutcome(library, plan, today, runKm) : null), [library, plan, today, runKm]);
  const preview = useMemo(
    () =>
      outcome?.application
        ? { application: outcome.application, label: outcome.label, applicable: !libraryRefused(outcome) }
        : null,
    [outcome],
  );
  // The block editor's preview redraws the timeline, which takes longer than a key: the timeline draws it
  // once the frame that shows the key is painted, the last key's in place of any still waiting. A drag's
  // steps are drawn at once, and so is the end of a preview.
  const editPreviewLater = useValueAfterFrame(editPreview, isNoPreview);
  const drawnEdit = dragPreviewing ? editPreview : editPreviewLater;
  const libraryChange = preview?.application.change ?? null;
  const drawnPlan = useMemo(
    () => shownPlan(plan, { libraryOpen, libraryChange, editPreview: drawnEdit }),
    [plan, libraryOpen, libraryChange, drawnEdit],
  );
  const shown = useMemo(
    () => (drawnEdit === editPreview ? drawnPlan : shownPlan(plan, { libraryOpen, libraryChange, editPreview })),
    [drawnPlan, drawnEdit, plan, libraryOpen, libraryChange, editPreview],
  );
  // A drag steps the shown plan week by week and the timeline draws each step at once. The checks generate
  // the plan's weeks for their long runs, which takes longer than a frame and cannot be cut short once
  // begun: they follow a drag's plan, or the block editor's preview while keys are typed, once the pointer
  // or the keys rest, or the drag or edit ends, and any other change as soon as the page has time.
  const restedPlan = useValueAtRest(shown, dragPreviewing || editPreview !== null, checksRestMs);
  const checkedPlan = useDeferredValue(restedPlan);
  // A step changes few findings, if any: the others stay the same objects, and what shows them stays as drawn.
  const findingsCache = useIdentityCache(keepFindings, []);
  const findings = useMemo(() => findingsCache.keep(checksFor(checkedPlan)), [findingsCache, checksFor, checkedPlan]);
  const previewIds = useMemo(() => (preview ? new Set(preview.application.change.after.map((block) => block.id)) : undefined), [preview]);

  // The handlers the memoised cards receive never change: a drag step redraws only what it previews.
  const on = useMemo(
    () => ({
      zoom: (zoom: Zoom) => dispatch({ type: 'zoom', zoom }),
      select: (id: string | null) => dispatch({ type: 'select', id }),
      editPreview: (block: Block | null) => dispatch({ type: 'editPreview', block }),
      dragPreview: (block: Block | null) => dispatch({ type: 'dragPreview', block }),
      pickSlot: (picked: PlanSlot) => dispatch({ type: 'pickSlot', slot: picked }),
      clearSlot: () => dispatch({ type: 'clearSlot' }),
      editRace: (id: string | null) => dispatch({ type: 'editRace', id }),
      libraryForm: (form: LibraryForm) => dispatch({ type: 'libraryForm', form }),
      closeLibrary: () => dispatch({ type: 'closeLibrary' }),
      toggleShare: () => dispatch({ type: 'toggleShare' }),
      closeShare: () => dispatch({ type: 'closeShare' }),
      toggleTable: () => dispatch({ type: 'toggleTable' }),
      addCommute: () => dispatch({ type: 'addCommute' }),
    }),
    [],
  );
  const toggleLibrary = useStableCallback(() => dispatch({ type: 'toggleLibrary', plan, today }));
  // The banner and the card each have an Apply: while one save runs, neither can record it again.
  const applying = useSingleRun();
  const applyLibrary = useStableCallback((application: LibraryApplication, undoLabel: string) =>
    applying.run(async () => {
      // A refused plan keeps the library open with its answers; the banner names the refusal.
      if (await actions.replaceBlocks(application.change.before, application.change.after, undoLabel)) dispatch({ type: 'closeLibrary' });
    }),
  );
  const saveBlock = useStableCallback((block: Block) => {
    dispatch({ type: 'select', id: block.id });
    void actions.saveBlock(block);
  });
  const addBlock = useStableCallback((block: Block) => {
    dispatch({ type: 'blockAdded', id: block.id });
    void actions.saveBlock(block);
  });
  const selectRace = useStableCallback((id: string) => {
    on.editRace(id);
    racesRef.current?.scrollIntoView({ behavior: 'smooth', block: 'start' });
  });
  const dropPlan = useStableCallback((week: string) => dispatch({ type: 'dropPlan', week, plan, today }));
  useEscapeLayer('layer', libraryOpen, on.closeLibrary);

  return (
    <div className="view macro-view">
      <h2 className="macro-step">1 · Races and goals</h2>
      <div className="grid-2 macro-races" ref={racesRef}>
        <MemoRacesCard plan={plan} today={today} editId={raceEditId} onEditId={on.editRace} onSave={actions.saveRace} onDelete={actions.deleteRace} />
        <MemoGoalsCard plan={plan} onSave={actions.saveGoal} onDelete={actions.deleteGoal} />
      </div>
      <h2 className="macro-step">2 · The years to your goals</h2>
      <MemoToolRow
        zoom={zoom}
        onZoom={on.zoom}
        libraryOpen={libraryOpen}
        onToggleLibrary={toggleLibrary}
        shareOpen={shareOpen}
        onToggleShare={on.toggleShare}
        tableShown={tableShown}
        onToggleTable={on.toggleTable}
      />
      <section className="card macro-timeline">
        <MemoPlanTimeline
          plan={drawnPlan}
          storedPlan={plan}
          today={today}
          zoom={zoom}
          actuals={actuals}
          findings={findings}
          selectedBlockId={selectedId}
          onSelectBlock={on.select}
          onPreviewBlock={on.dragPreview}
          onCommitBlock={saveBlock}
          slot={slot}
          onPickSlot={on.pickSlot}
          onSelectRace={selectRace}
          onOpenWeek={onOpenWeek}
          onDropPlan={dropPlan}
          dropPlanWeeks={dropPlanWeeks(preview?.application.added)}
          previewIds={previewIds}
        />
        {preview && (
          <div className="banner banner-preview" role="status">
            <b>Preview, not applied:</b> “{preview.label}” starting {formatDate(preview.application.startWeek)}. Change it below, drag it to another
            week, or:
            <WorkingButton
              className="primary"
              working={applying.running}
              workingText="Applying…"
              disabled={!preview.applicable}
              onClick={() => void applyLibrary(preview.application, `apply “${preview.label}”`)}
            >
              Apply
            </WorkingButton>
            <button
              type="button"
              onClick={() => {
                // The banner goes with the library it previews: the keyboard goes back to "Plan library".
                handOffFocus(() => document.querySelector<HTMLElement>('.macro-tools button[title="Build a plan for a race from the library"]'));
                on.closeLibrary();
              }}
            >
              Cancel
            </button>
          </div>
        )}
        <p className="tl-hint">
          Drag a block to move it, drag its edges to resize, click it to edit. Click an empty spot in a lane to add a block there. Click a race marker to
          edit the race. Double-click a week to open it.
        </p>
      </section>
      {shareOpen && (
        <MemoShareCard plan={plan} today={today} checksFor={checksFor} progress={progress} onAccept={actions.replacePart} onClose={on.closeShare} />
      )}
      {library && outcome && (
        <MemoPlanLibraryCard
          plan={plan}
          today={today}
          weekCtx={weekCtx}
          form={library}
          outcome={outcome}
          applying={applying.running}
          onFormChange={on.libraryForm}
          onApply={applyLibrary}
          onCancel={on.closeLibrary}
        />
      )}
      <h2 className="macro-step">3 · Blocks and checks</h2>
      <MemoBlocksAndChecks
        plan={plan}
        today={today}
        findings={findings}
        actions={actions}
        selected={plan.blocks.find((block) => block.id === selectedId) ?? null}
        slot={slot}
        commuteShown={commuteCardShown(plan, actuals, commuteForced)}
        weekCtx={weekCtx}
        recentKm={recentRunKm(runKm, today)}
        onSelect={on.select}
        onPreview={on.editPreview}
        onAdded={addBlock}
        onClearSlot={on.clearSlot}
        onAddCommute={on.addCommute}
        onOpenWeek={onOpenWeek}
      />
      {tableShown && <MemoBlocksTable plan={plan} />}
    </div>
  );
}
