import { useEffect, useMemo, useRef, useState, type MouseEvent, type PointerEvent } from 'react';
import type { Block, Plan } from '../../../engine/types';
import { dragBlockEdit, dragChangedBlock, dragDeltaWeeks, type BlockDragMode } from './blockEdits';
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

// Capture is guarded: a pointer that is already gone, or an element without capture, still drags through
// the window listeners below.
function setCapture(element: Element, pointerId: number, on: boolean): void {
  try {
    if (on && typeof element.setPointerCapture === 'function') element.setPointerCapture(pointerId);
    if (!on && typeof element.hasPointerCapture === 'function' && element.hasPointerCapture(pointerId)) {
      element.releasePointerCapture(pointerId);
    }
  } catch {
    // Nothing to capture or release.
  }
}

/**
 * A block drag from press to release: the preview it draws, the handlers of every block, and what happens
 * to the click that follows. A release selects (no movement), commits (a changed block) or does nothing
 * (moved back to the start, or cancelled). Pointer events that miss the captured block — it may leave
 * the shown weeks — reach the drag through window listeners that live only while a drag does.
 */
export function useBlockDrag(callbacks: BlockDragCallbacks) {
  const [drag, setDrag] = useState<BlockDrag | null>(null);
  const [preview, setPreview] = useState<Block | null>(null);
  const latest = useRef({ callbacks, drag, preview });
  latest.current = { callbacks, drag, preview };
  // What the click after a release means: the end of a drag (swallowed) or a press already taken as a select.
  const afterRelease = useRef<'swallow' | 'selected' | null>(null);
  const seen = useRef(new WeakSet<Event>());

  const api = useMemo(() => {
    const move = (x: number) => {
      const { callbacks: cb, drag: current, preview: shown } = latest.current;
      if (!current) return;
      const delta = dragDeltaWeeks(x, current.startX, cb.weekPx);
      if (delta === 0 && !current.moved) return;
      const block = dragBlockEdit(cb.storedPlan, current.orig, current.mode, delta);
      // Only a new whole-week edit is drawn: the same edit again would redraw and recheck for nothing.
      if (current.moved && shown && block.startWeek === shown.startWeek && block.weeks === shown.weeks) return;
      const next = current.moved ? current : { ...current, moved: true };
      latest.current = { ...latest.current, drag: next, preview: block };
      if (next !== current) setDrag(next);
      setPreview(block);
      cb.onPreviewBlock(block);
    };
    const end = (cancelled: boolean, element: Element | null, pointerId: number) => {
      const { callbacks: cb, drag: current, preview: shown } = latest.current;
      if (!current) return;
      if (element) setCapture(element, pointerId, false);
      latest.current = { ...latest.current, drag: null, preview: null };
      setDrag(null);
      setPreview(null);
      if (!current.moved) {
        afterRelease.current = 'selected';
        if (!cancelled) cb.onSelectBlock(current.id);
      } else {
        afterRelease.current = 'swallow';
        if (!cancelled && dragChangedBlock(current.orig, shown)) cb.onCommitBlock(shown, current.orig);
      }
      cb.onPreviewBlock(null);
    };
    const handlers: BlockHandlers = {
      onPointerDown: (event: PointerEvent<HTMLDivElement>, block: Block) => {
        if (event.button !== 0 || latest.current.drag) return;
        const { storedPlan, previewIds } = latest.current.callbacks;
        const stored = storedPlan.blocks.find((candidate) => candidate.id === block.id);
        if (!stored || previewIds?.has(block.id)) return;
        setCapture(event.currentTarget, event.pointerId, true);
        const current: BlockDrag = { id: block.id, mode: pressMode(event.target), startX: event.clientX, orig: stored, moved: false };
        latest.current = { ...latest.current, drag: current };
        setDrag(current);
        latest.current.callbacks.onPress();
      },
      onPointerMove: (event: PointerEvent<HTMLDivElement>) => {
        seen.current.add(event.nativeEvent);
        move(event.clientX);
      },
      onPointerUp: (event: PointerEvent<HTMLDivElement>) => {
        seen.current.add(event.nativeEvent);
        move(event.clientX);
        end(false, event.currentTarget, event.pointerId);
      },
      onPointerCancel: (event: PointerEvent<HTMLDivElement>) => {
        seen.current.add(event.nativeEvent);
        end(true, event.currentTarget, event.pointerId);
      },
      onClick: (event: MouseEvent<HTMLDivElement>, block: Block) => {
        event.stopPropagation();
        if (afterRelease.current !== null) {
          afterRelease.current = null;
          return;
        }
        latest.current.callbacks.onSelectBlock(block.id);
      },
      onSelect: (block: Block) => latest.current.callbacks.onSelectBlock(block.id),
    };
    return { move, end, handlers };
  }, []);

  const dragging = drag !== null;
  useEffect(() => {
    if (!dragging) return;
    const missed = (event: Event) => !seen.current.has(event);
    const onMove = (event: globalThis.PointerEvent) => missed(event) && api.move(event.clientX);
    const onUp = (event: globalThis.PointerEvent) => {
      if (!missed(event)) return;
      api.move(event.clientX);
      api.end(false, null, event.pointerId);
    };
    const onCancel = (event: globalThis.PointerEvent) => missed(event) && api.end(true, null, event.pointerId);
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
    window.addEventListener('pointercancel', onCancel);
    return () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
      window.removeEventListener('pointercancel', onCancel);
    };
  }, [dragging, api]);

  /** Swallows the click that ends a drag wherever it lands; a new press forgets it. */
  const rootHandlers = useMemo(
    () => ({
      onPointerDownCapture: () => {
        afterRelease.current = null;
      },
      onClickCapture: (event: MouseEvent<HTMLDivElement>) => {
        if (afterRelease.current !== 'swallow') return;
        afterRelease.current = null;
        event.stopPropagation();
        event.preventDefault();
      },
    }),
    [],
  );

  return { drag, preview, handlers: api.handlers, rootHandlers };
}
