import { memo, type RefObject, useEffect, useRef } from 'react';
import type { Finding } from '../../engine/checks/finding';
import type { PlanningContext } from '../../engine/model/loadModel';
import type { Block, Plan } from '../../engine/types';
import type { PlanActions } from '../../engine/viewInputs';
import { BlockEditor } from './blocks/BlockEditor';
import { BlockLibraryCard } from './blocks/BlockLibraryCard';
import { ChecksCard } from './blocks/ChecksCard';
import { CommuteCard } from './blocks/CommuteCard';
import type { PlanSlot } from './timeline/planTimelineTypes';
import { firstStop, focusedFromKeyboard } from '../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { useStableCallback } from '../../platform/hooks/useLatest';

// New findings redraw the checks card; the editor, the library and the commute beside it keep their props.
const MemoBlockEditor = memo(BlockEditor);
const MemoBlockLibraryCard = memo(BlockLibraryCard);
const MemoCommuteCard = memo(CommuteCard);

export interface BlocksAndChecksProps {
  plan: Plan;
  today: string;
  findings: readonly Finding[];
  actions: PlanActions;
  /** The selected block as stored, or null. */
  selected: Block | null;
  slot: PlanSlot | null;
  commuteShown: boolean;
  weekCtx?: PlanningContext;
  recentKm: number | null;
  onSelect: (id: string | null) => void;
  onPreview: (block: Block | null) => void;
  onAdded: (block: Block) => void;
  onClearSlot: () => void;
  onAddCommute: () => void;
  onOpenWeek: (date: string) => void;
}

/** Where the cards stack in one column, the editor comes after the whole checks list. */
const stackedQuery = '(max-width: 900px)';

/** In one column, a newly selected block brings its editor into view: a click on the timeline shows what it opened. */
function useEditorInView(side: RefObject<HTMLDivElement | null>, selectedId: string | null): void {
  const shownId = useRef(selectedId);
  useEffect(() => {
    if (selectedId === shownId.current) return;
    shownId.current = selectedId;
    if (selectedId === null || !window.matchMedia?.(stackedQuery).matches) return;
    side.current?.scrollIntoView?.({ behavior: 'smooth', block: 'start' });
  }, [side, selectedId]);
}

/** The third section: the checks beside the block editor (or the block library) and the commute. */
export function BlocksAndChecks(props: BlocksAndChecksProps) {
  const { plan, actions, selected, onSelect } = props;
  const side = useRef<HTMLDivElement>(null);
  useEditorInView(side, selected?.id ?? null);
  // A fix applies to the block as it is stored now; a block gone since the checks ran is left alone.
  const applyFix = useStableCallback((finding: Finding) => {
    const block = plan.blocks.find((b) => b.id === finding.blockId);
    if (block && finding.blockAction) void actions.saveBlock({ ...block, ...finding.blockAction.patch });
  });
  const openFinding = useStableCallback((finding: Finding) => finding.blockId && onSelect(finding.blockId));
  const saveEdited = useStableCallback((block: Block) => {
    onSelect(block.id);
    return actions.saveBlock(block);
  });
  const closeEditor = useStableCallback(() => onSelect(null));
  // The editor and the library card take each other's place: the keyboard goes on from the one shown now.
  const handOffFocus = useFocusHandOff();
  // Only a keyboard press moves on into the editor, as the editor itself takes the focus: a pointer's press
  // leaves no caret in a field it did not click.
  const addFromLibrary = useStableCallback((block: Block) => {
    const pressed = document.activeElement;
    if (pressed && focusedFromKeyboard(pressed)) handOffFocus(() => firstStop(side.current?.querySelector<HTMLElement>('.block-editor')));
    props.onAdded(block);
  });
  const deleteEdited = useStableCallback((block: Block) => {
    handOffFocus(() => firstStop(side.current?.querySelector<HTMLElement>('.block-library')));
    onSelect(null);
    void actions.deleteBlock(block.id);
  });
  return (
    <div className="grid-2 macro-blocks">
      <ChecksCard findings={props.findings} onSelect={openFinding} onApply={applyFix} />
      <div className="macro-side" ref={side}>
        {selected ? (
          <MemoBlockEditor
            key={selected.id}
            block={selected}
            plan={plan}
            commuteKm={plan.commute.kmPerWeek}
            onPreview={props.onPreview}
            onSave={saveEdited}
            onDelete={deleteEdited}
            onClose={closeEditor}
            onOpenWeek={props.onOpenWeek}
            weekCtx={props.weekCtx}
            recentKm={props.recentKm}
          />
        ) : (
          <MemoBlockLibraryCard plan={plan} today={props.today} slot={props.slot} onAdd={addFromLibrary} onClearSlot={props.onClearSlot} />
        )}
        {props.commuteShown ? (
          <MemoCommuteCard
            commute={plan.commute}
            onSetKm={actions.setCommuteKm}
            onSetException={actions.setCommuteException}
            pickedWeek={props.slot?.weekStart ?? null}
          />
        ) : (
          <p className="muted commute-offer">
            Commute by bike?{' '}
            <button type="button" className="link" onClick={props.onAddCommute}>
              Add a bike commute
            </button>{' '}
            and it counts as a fixed load every week.
          </p>
        )}
      </div>
    </div>
  );
}
