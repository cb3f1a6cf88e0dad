import { memo, useDeferredValue, useMemo, useRef, useState } from 'react';
import type { Finding } from '../../engine/checks/finding';
import { formatDate } from '../../engine/dates/dates';
import type { LibraryApplication } from '../../engine/library/planLibraryPlacement';
import type { PlanningContext } from '../../engine/model/loadModel';
import type { Block, Plan } from '../../engine/types';
import { keptWeekMemo } from '../../engine/week/weekSessionMemo';
import type { ShareProgress } from '../../shell/derived';
import { useBelowFirstScreen } from '../../shell/widgets/useBelowFirstScreen';
import type { PlanActions } from '../../shell/writes/undoableActions';
import { ShareCard } from '../share/ShareCard';
import { BlocksAndChecks } from './BlocksAndChecks';
import { BlocksTable } from './BlocksTable';
import { MacroToolRow, type Zoom } from './MacroToolRow';
import { PlanLibraryCard } from './PlanLibraryCard';
import { type WeekKm, checksFunction, commuteCardShown, dropPlanWeeks, keepUnchangedFindings, recentRunKm, runKmByWeek, shownPlan } from './macroModel';
import { GoalsCard } from './races/GoalsCard';
import { RacesCard } from './races/RacesCard';
import { PlanTimeline } from './timeline/PlanTimeline';
import type { PlanSlot } from './timeline/planTimelineTypes';
import { useEscapeLayer } from './useEscapeLayer';
import { useStableCallback } from './useStableCallback';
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

/** How long a timeline drag's pointer rests before the checks follow the plan it previews. */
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

interface LibraryPreview {
  application: LibraryApplication;
  label: string;
  applicable: boolean;
}

/** The long-term plan: races and goals, the blocks of both lanes over the years, the library, checks and sharing. */
export function MacroPlanView({ plan, today, actuals, actions, onOpenWeek, initialSelected, weekCtx, actualLongestRun, progress }: MacroPlanViewProps) {
  const [zoom, setZoom] = useState<Zoom>(1);
  const [selectedId, setSelectedId] = useState(initialSelected);
  const [editPreview, setEditPreview] = useState<Block | null>(null);
  const [dragPreviewing, setDragPreviewing] = useState(false);
  const [slot, setSlot] = useState<PlanSlot | null>(null);
  const [raceEditId, setRaceEditId] = useState<string | null>(null);
  const [libraryOpen, setLibraryOpen] = useState(false);
  const [shareOpen, setShareOpen] = useState(false);
  const [tableShown, setTableShown] = useState(false);
  const [commuteForced, setCommuteForced] = useState(false);
  const [libraryPreview, setLibraryPreview] = useState<LibraryPreview | null>(null);
  const [pickedWeek, setPickedWeek] = useState<string | null>(null);
  const [applying, setApplying] = useState(false);
  const racesRef = useRef<HTMLDivElement>(null);
  // The third section lies below the races and the timeline: drawn right after the view's first frame.
  const below = useBelowFirstScreen();

  const runKm = useMemo(() => runKmByWeek(actuals), [actuals]);
  // The longest runs count only with a training state; without one a fresh empty map must not rerun the checks.
  const longestRuns = weekCtx ? actualLongestRun : null;
  // The checks start from the plan's own week memo, which the Season and Week views share, and follow later
  // plans from there (the memo keeps a week for as long as its inputs are the same), so the plan is not a
  // dependency here; a new planning context is.
  const sharedWeeks = useMemo(() => (weekCtx ? keptWeekMemo(plan, weekCtx).memo : undefined), [weekCtx]);
  const checksFor = useMemo(
    () => checksFunction({ today, runKm, weekCtx, actualLongestRun: longestRuns ?? new Map() }, sharedWeeks),
    [today, runKm, weekCtx, longestRuns, sharedWeeks],
  );
  const preview = libraryOpen ? libraryPreview : null;
  const shown = useMemo(
    () => shownPlan(plan, { libraryOpen, libraryChange: preview?.application.change ?? null, editPreview }),
    [plan, libraryOpen, preview, editPreview],
  );
  // A drag steps the shown plan week by week and the timeline draws each step at once. The checks generate
  // the plan's weeks for their long runs, which takes longer than a frame: they follow a drag's plan once
  // the pointer rests or the drag ends, and any other change as soon as the page has time.
  const restedPlan = useValueAtRest(shown, dragPreviewing, checksRestMs);
  const checkedPlan = useDeferredValue(restedPlan);
  // A step changes few findings, if any: the others stay the same objects, and what shows them stays as drawn.
  const keptFindings = useRef<readonly Finding[]>([]);
  const findings = useMemo(() => {
    keptFindings.current = keepUnchangedFindings(keptFindings.current, checksFor(checkedPlan));
    return keptFindings.current;
  }, [checksFor, checkedPlan]);
  const previewIds = useMemo(() => (preview ? new Set(preview.application.change.after.map((block) => block.id)) : undefined), [preview]);

  const select = useStableCallback((id: string | null) => {
    setSelectedId(id);
    setEditPreview(null);
  });
  const closeLibrary = useStableCallback(() => {
    setLibraryOpen(false);
    setLibraryPreview(null);
    setPickedWeek(null);
  });
  const toggleLibrary = useStableCallback(() => {
    if (libraryOpen) closeLibrary();
    else setLibraryOpen(true);
    setPickedWeek(null);
    select(null);
  });
  // The banner and the card each have an Apply: while one save runs, the other must not record it again.
  const applyRunning = useRef(false);
  const applyLibrary = useStableCallback(async (application: LibraryApplication, undoLabel: string) => {
    if (applyRunning.current) return;
    applyRunning.current = true;
    setApplying(true);
    try {
      await actions.replaceBlocks(application.change.before, application.change.after, undoLabel);
    } finally {
      applyRunning.current = false;
      setApplying(false);
    }
    closeLibrary();
  });
  const saveBlock = useStableCallback((block: Block) => {
    select(block.id);
    void actions.saveBlock(block);
  });
  const toggleShare = useStableCallback(() => setShareOpen(!shareOpen));
  const closeShare = useStableCallback(() => setShareOpen(false));
  const toggleTable = useStableCallback(() => setTableShown(!tableShown));
  const showLibraryPreview = useStableCallback((application: LibraryApplication | null, label: string, applicable: boolean) =>
    setLibraryPreview(application ? { application, label, applicable } : null),
  );
  const addBlock = useStableCallback((block: Block) => {
    select(block.id);
    setSlot(null);
    void actions.saveBlock(block);
  });
  const previewDrag = useStableCallback((block: Block | null) => {
    setEditPreview(block);
    setDragPreviewing(block !== null);
  });
  const clearSlot = useStableCallback(() => setSlot(null));
  const addCommute = useStableCallback(() => setCommuteForced(true));
  useEscapeLayer(libraryOpen, closeLibrary);

  return (
    <div className="view macro-view">
      <h2 className="macro-step">1 · Races and goals</h2>
      <div className="grid-2 macro-races" ref={racesRef}>
        <MemoRacesCard plan={plan} editId={raceEditId} onEditId={setRaceEditId} onSave={actions.saveRace} onDelete={actions.deleteRace} />
        <MemoGoalsCard plan={plan} onSave={actions.saveGoal} onDelete={actions.deleteGoal} />
      </div>
      <h2 className="macro-step">2 · The years to your goals</h2>
      <MemoToolRow
        zoom={zoom}
        onZoom={setZoom}
        libraryOpen={libraryOpen}
        onToggleLibrary={toggleLibrary}
        shareOpen={shareOpen}
        onToggleShare={toggleShare}
        tableShown={tableShown}
        onToggleTable={toggleTable}
      />
      <section className="card macro-timeline">
        <PlanTimeline
          plan={shown}
          storedPlan={plan}
          today={today}
          zoom={zoom}
          actuals={actuals}
          findings={findings}
          selectedBlockId={selectedId}
          onSelectBlock={select}
          onPreviewBlock={previewDrag}
          onCommitBlock={saveBlock}
          slot={slot}
          onPickSlot={(picked) => {
            select(null);
            setSlot(picked);
          }}
          onSelectRace={(id) => {
            setRaceEditId(id);
            racesRef.current?.scrollIntoView({ behavior: 'smooth', block: 'start' });
          }}
          onOpenWeek={onOpenWeek}
          onDropPlan={(week) => {
            select(null);
            setLibraryOpen(true);
            setPickedWeek(week);
          }}
          dropPlanWeeks={dropPlanWeeks(libraryPreview?.application.added)}
          previewIds={previewIds}
        />
        {preview && (
          <div className="banner banner-preview" role="status">
            <b>Preview, not applied:</b> “{preview.label}” starting {formatDate(preview.application.startWeek)}. Change it below, drag it to another
            week, or:
            <button
              type="button"
              className="primary"
              disabled={applying || !preview.applicable}
              onClick={() => applyLibrary(preview.application, `apply “${preview.label}”`)}
            >
              Apply
            </button>
            <button type="button" onClick={closeLibrary}>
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
        <MemoShareCard plan={plan} today={today} checksFor={checksFor} progress={progress} onAccept={actions.replacePart} onClose={closeShare} />
      )}
      {libraryOpen && (
        <MemoPlanLibraryCard
          plan={plan}
          today={today}
          actualRunKm={runKm}
          weekCtx={weekCtx}
          pickedWeek={pickedWeek}
          onPreview={showLibraryPreview}
          onApply={applyLibrary}
          onCancel={closeLibrary}
        />
      )}
      <h2 className="macro-step">3 · Blocks and checks</h2>
      {below.shown && <MemoBlocksAndChecks
        plan={plan}
        today={today}
        findings={findings}
        actions={actions}
        selected={plan.blocks.find((block) => block.id === selectedId) ?? null}
        slot={slot}
        commuteShown={commuteCardShown(plan, actuals, commuteForced)}
        weekCtx={weekCtx}
        recentKm={recentRunKm(runKm, today)}
        onSelect={select}
        onPreview={setEditPreview}
        onAdded={addBlock}
        onClearSlot={clearSlot}
        onAddCommute={addCommute}
        onOpenWeek={onOpenWeek}
      />}
      {tableShown && <MemoBlocksTable plan={plan} />}
    </div>
  );
}
