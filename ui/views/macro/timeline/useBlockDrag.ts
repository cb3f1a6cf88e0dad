import { useMemo, useRef, useState, type MouseEvent, type PointerEvent } from 'react';
import { wholeSteps } from '../../../engine/drag/pointerDrag';
import type { Block, Plan } from '../../../engine/types';
import { useLatest } from '../../../platform/hooks/useLatest';
import { usePointerDrag } from '../../../platform/hooks/usePointerDrag';
import { dragBlockEdit, dragChangedBlock, dragDeltaWeeks, type BlockDragMode } from '../../../engine/plan/blockDrag';
import type { BlockHandlers } from './LaneTrack';

export interface BlockDrag {
  id: string;
  mode: BlockDragMode;
  /** The pointer x at the press. */
  startX: number;
  /** The block as stored at the press: a drag never carries an unsaved edit or a preview with it. */
  orig: Block;
  moved: boolean;
}

export interface BlockDragCallbacks {
  /** The plan a drag is stored in, and checked against. */
  storedPlan: Plan;
  /** Blocks of a preview, which are drawn but not stored: they cannot be dragged. */
  previewIds: ReadonlySet<string> | undefined;
  weekPx: number;
  onSelectBlock: (id: string | null) => void;
  onPreviewBlock: (block: Block | null) => void;
  onCommitBlock: (block: Block, before: Block) => void;
  /** A press clears the hover week. */
  onPress: () => void;
}

function pressMode(target: EventTarget): BlockDragMode {
  const handle = target instanceof Element ? target.closest('[data-handle]')?.getAttribute('data-handle') : null;
  return handle === 'left' || handle === 'right' ? handle : 'move';
}

/**
 * A block drag from press to release, on the page's pointer-drag hook with whole weeks as its threshold:
 * the preview it draws and the handlers of every block. A release selects (no movement), commits (a
 * changed block) or does nothing (moved back to the start, or cancelled).
 */
export function useBlockDrag(callbacks: BlockDragCallbacks) {
  const [drag, setDrag] = useState<BlockDrag | null>(null);
  const [preview, setPreview] = useState<Block | null>(null);
  const latest = useLatest(callbacks);
  // The preview last drawn, known to the next move before React draws it.
  const shownPreview = useRef<Block | null>(null);

  const steps = (dx: number) => dragDeltaWeeks(dx, 0, latest.current.weekPx);
  const [threshold] = useState(() => wholeSteps(steps));

  const end = () => {
    setDrag(null);
    setPreview(null);
    shownPreview.current = null;
    latest.current.onPreviewBlock(null);
  };
  const pointer = usePointerDrag<BlockDrag>(threshold, {
    onMove(current, point) {
      const cb = latest.current;
      const shown = shownPreview.current;
      const block = dragBlockEdit(cb.storedPlan, current.orig, current.mode, steps(point.dx));
      if (point.first) setDrag({ ...current, moved: true });
      // Only a new whole-week edit is drawn: the same edit again would redraw and recheck for nothing.
      if (shown && block.startWeek === shown.startWeek && block.weeks === shown.weeks) return;
      shownPreview.current = block;
      setPreview(block);
      cb.onPreviewBlock(block);
    },
    onDrop(current, point) {
      const cb = latest.current;
      const block = dragBlockEdit(cb.storedPlan, current.orig, current.mode, steps(point.dx));
      end();
      if (dragChangedBlock(current.orig, block)) cb.onCommitBlock(block, current.orig);
    },
    onClick(current) {
      end();
      latest.current.onSelectBlock(current.id);
    },
    onCancel: end,
  });

  const handlers = useMemo<BlockHandlers>(
    () => ({
      onPointerDown: (event: PointerEvent<HTMLDivElement>, block: Block) => {
        const { storedPlan, previewIds } = latest.current;
        const stored = storedPlan.blocks.find((candidate) => candidate.id === block.id);
        if (!stored || previewIds?.has(block.id)) return;
        const current: BlockDrag = { id: block.id, mode: pressMode(event.target), startX: event.clientX, orig: stored, moved: false };
        if (!pointer.press(event, current)) return;
        setDrag(current);
        latest.current.onPress();
      },
      onClick: (event: MouseEvent<HTMLDivElement>, block: Block) => {
        event.stopPropagation();
        pointer.click(event, { id: block.id, mode: 'move', startX: 0, orig: block, moved: false });
      },
      onSelect: (block: Block) => latest.current.onSelectBlock(block.id),
    }),
    [pointer, latest],
  );

  return { drag, preview, handlers, rootHandlers: pointer.rootHandlers };
}
