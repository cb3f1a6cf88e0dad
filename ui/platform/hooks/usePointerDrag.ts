/**
 * The one pointer-drag hook of the page: it feeds a surface's pointer events, Escape and clicks to the
 * drag state machine and tells the surface what they mean. The drag lives in a ref, so a pointer move
 * redraws only what the surface itself chooses to draw. Once pressed, the moves, the release and the
 * cancel are heard on the window: they reach it from the captured element, and also when capture was
 * refused or the pointer left the element. The listeners live only while a press does; a release that
 * never comes (capture lost, the window left, a new press) cancels the drag.
 */
import { type MouseEvent as ReactMouseEvent, type PointerEvent as ReactPointerEvent, useEffect, useState } from 'react';
import { type DragInput, type DragPoint, type DragState, type DragThreshold, dragStep, idleDrag } from '../../engine/drag/pointerDrag';
import { openEscapeLayer } from './useEscapeLayer';
import { useLatest } from './useLatest';

export interface PointerDragHandlers<P> {
  /** Every move of a drag; `first` when the press has just become a drag. */
  onMove?(payload: P, point: DragPoint): void;
  /** The release that ends a drag. */
  onDrop?(payload: P, point: DragPoint): void;
  /** A press released where it began, or a click (or Enter on a button) with no press before it. */
  onClick?(payload: P): void;
  /** Pointer cancel or Escape, after a press or during a drag. */
  onCancel?(payload: P, dragged: boolean): void;
}

export interface PointerDrag<P> {
  /** From the element's pointer down: starts a press with the primary button when none is under way. */
  press(event: ReactPointerEvent<Element>, payload: P): boolean;
  /** From the element's click: selects (onClick), or swallows the click that ends a drag. */
  click(event: ReactMouseEvent<Element>, payload: P): void;
  /** For the surface's root: a click that ends a drag is swallowed wherever it lands; a new press forgets it. */
  rootHandlers: { onPointerDownCapture(): void; onClickCapture(event: ReactMouseEvent<Element>): void };
}

/** Capture is a wish: a pointer already gone, or an element without capture, still drags through the window. */
function capture(element: Element, pointerId: number): boolean {
  try {
    if (typeof element.setPointerCapture !== 'function') return false;
    element.setPointerCapture(pointerId);
    return true;
  } catch {
    return false;
  }
}

function release(element: Element, pointerId: number): void {
  try {
    if (typeof element.hasPointerCapture === 'function' && element.hasPointerCapture(pointerId)) element.releasePointerCapture(pointerId);
  } catch {
    // Nothing left to release.
  }
}

function swallow(event: ReactMouseEvent<Element>): void {
  event.stopPropagation();
  event.preventDefault();
}

export function usePointerDrag<P>(threshold: DragThreshold, handlers: PointerDragHandlers<P>): PointerDrag<P> {
  const latest = useLatest({ threshold, handlers });

  const [drag] = useState(() => {
    let state: DragState = idleDrag;
    let payload: P | null = null;
    let element: Element | null = null;
    let detach: (() => void) | null = null;

    const feed = (input: DragInput, clicked?: P) => {
      const step = dragStep(state, input, latest.current.threshold);
      state = step.state;
      const current = (clicked ?? payload) as P;
      if (step.releaseCapture !== null && element) release(element, step.releaseCapture);
      if (state.phase === 'idle') {
        detach?.();
        detach = null;
        element = null;
        payload = null;
      }
      const { output } = step;
      const on = latest.current.handlers;
      if (output.kind === 'move') on.onMove?.(current, output);
      else if (output.kind === 'drop') on.onDrop?.(current, output);
      else if (output.kind === 'click') on.onClick?.(current);
      else if (output.kind === 'cancel') on.onCancel?.(current, output.dragged);
      return output.kind;
    };

    const attach = (pressed: Element) => {
      const at = (type: 'move' | 'release') => (event: PointerEvent) =>
        void feed({ type, pointerId: event.pointerId, x: event.clientX, y: event.clientY });
      const onMove = at('move');
      const onUp = at('release');
      const onCancel = (event: PointerEvent) => void feed({ type: 'cancel', pointerId: event.pointerId });
      // The release may never reach the page: the pointer's capture taken away, the window left, or a new
      // press before any release. Each of them ends the drag without a drop, so nothing is written and a
      // new press never feeds two drags.
      const onLost = () => void feed({ type: 'cancel' });
      // A drag under way is the top-most layer: it takes Escape before any other.
      const closeEscape = openEscapeLayer('drag', onLost);
      // The press's own mouse down would start a text selection that the pointer then drags across the
      // page; a press keeps its focus, only the selection is held back.
      const onSelectStart = (event: Event) => event.preventDefault();
      window.addEventListener('selectstart', onSelectStart, true);
      window.addEventListener('pointermove', onMove);
      window.addEventListener('pointerup', onUp);
      window.addEventListener('pointercancel', onCancel);
      window.addEventListener('pointerdown', onLost, true);
      window.addEventListener('blur', onLost);
      pressed.addEventListener('lostpointercapture', onLost);
      return () => {
        closeEscape();
        window.removeEventListener('selectstart', onSelectStart, true);
        window.removeEventListener('pointermove', onMove);
        window.removeEventListener('pointerup', onUp);
        window.removeEventListener('pointercancel', onCancel);
        window.removeEventListener('pointerdown', onLost, true);
        window.removeEventListener('blur', onLost);
        pressed.removeEventListener('lostpointercapture', onLost);
      };
    };

    const api: PointerDrag<P> & { dispose(): void } = {
      press(event, pressed) {
        if (event.button !== 0 || state.phase !== 'idle') return false;
        const target = event.currentTarget;
        const captured = capture(target, event.pointerId);
        element = target;
        payload = pressed;
        detach = attach(target);
        feed({ type: 'press', pointerId: event.pointerId, x: event.clientX, y: event.clientY, captured });
        return true;
      },
      click(event, clicked) {
        if (feed({ type: 'click' }, clicked) === 'swallow') swallow(event);
      },
      rootHandlers: {
        onPointerDownCapture() {
          if (state.phase === 'idle') state = idleDrag;
        },
        onClickCapture(event) {
          if (state.phase === 'idle' && state.swallowClick) {
            state = idleDrag;
            swallow(event);
          }
        },
      },
      dispose() {
        detach?.();
        detach = null;
      },
    };
    return api;
  });

  useEffect(() => () => drag.dispose(), [drag]);
  return drag;
}
