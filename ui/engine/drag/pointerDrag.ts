/**
 * One pointer drag as a pure state machine, shared by every surface that drags: a press, moves that turn
 * it into a drag once the pointer passes the surface's threshold, and a release, a cancel (pointer cancel
 * or Escape) or the click that follows. A release that never passed the threshold is a click; the click
 * the browser sends after any release or cancel is swallowed, as the release already acted on it. Pointer
 * capture may be refused: the drag then carries on through the window's events and has nothing to release.
 *
 * @example
 *   const pressed = dragStep(idleDrag, { type: 'press', pointerId: 1, x: 0, y: 0, captured: true }, beyondDistance(6)).state;
 *   dragStep(pressed, { type: 'move', pointerId: 1, x: 10, y: 0 }, beyondDistance(6)).output
 *     → { kind: 'move', first: true, x: 10, y: 0, dx: 10, dy: 0 }
 */

/** Whether a pointer that moved dx, dy from the press has made the press a drag. */
export type DragThreshold = (dx: number, dy: number) => boolean;

/** Farther than `px` in any direction (a card moved across a grid). */
export const beyondDistance =
  (px: number): DragThreshold =>
  (dx, dy) =>
    Math.hypot(dx, dy) > px;

/** Farther than `px` up or down (a bar's height). */
export const beyondVertical =
  (px: number): DragThreshold =>
  (_dx, dy) =>
    Math.abs(dy) > px;

/** At least one whole step sideways, as the surface rounds a distance to steps (weeks on a timeline). */
export const wholeSteps =
  (steps: (dx: number) => number): DragThreshold =>
  (dx) =>
    steps(dx) !== 0;

export type DragState =
  | { phase: 'idle'; swallowClick: boolean }
  | { phase: 'pressed' | 'dragging'; pointerId: number; startX: number; startY: number; captured: boolean };

export type DragInput =
  | { type: 'press'; pointerId: number; x: number; y: number; captured: boolean }
  | { type: 'move' | 'release'; pointerId: number; x: number; y: number }
  /** A pointer cancel names its pointer; Escape cancels whatever is under way. */
  | { type: 'cancel'; pointerId?: number }
  | { type: 'click' };

/** Where the pointer is (x, y) and how far it is from the press (dx, dy). */
export interface DragPoint {
  first: boolean;
  x: number;
  y: number;
  dx: number;
  dy: number;
}

export type DragOutput =
  | { kind: 'none' }
  /** The pointer moved during a drag; `first` on the move that made the press a drag. */
  | ({ kind: 'move' } & DragPoint)
  /** Released after a drag (`first` when the release itself passed the threshold). */
  | ({ kind: 'drop' } & DragPoint)
  /** A press released where it began, or a click with no press before it: the surface selects. */
  | { kind: 'click' }
  | { kind: 'cancel'; dragged: boolean }
  | { kind: 'swallow' };

export interface DragStep {
  state: DragState;
  output: DragOutput;
  /** The pointer whose capture the surface now lets go, or null. */
  releaseCapture: number | null;
}

export const idleDrag: DragState = { phase: 'idle', swallowClick: false };

const none: DragOutput = { kind: 'none' };
const endedIdle: DragState = { phase: 'idle', swallowClick: true };

export function dragStep(state: DragState, input: DragInput, threshold: DragThreshold): DragStep {
  const stay = { state, output: none, releaseCapture: null };
  if (input.type === 'click') {
    if (state.phase !== 'idle') return stay;
    return state.swallowClick ? { state: idleDrag, output: { kind: 'swallow' }, releaseCapture: null } : { state, output: { kind: 'click' }, releaseCapture: null };
  }
  if (input.type === 'press') {
    if (state.phase !== 'idle') return stay;
    const { pointerId, x, y, captured } = input;
    return { state: { phase: 'pressed', pointerId, startX: x, startY: y, captured }, output: none, releaseCapture: null };
  }
  if (state.phase === 'idle') return stay;
  const release = state.captured ? state.pointerId : null;
  if (input.type === 'cancel') {
    if (input.pointerId !== undefined && input.pointerId !== state.pointerId) return stay;
    return { state: endedIdle, output: { kind: 'cancel', dragged: state.phase === 'dragging' }, releaseCapture: release };
  }
  if (input.pointerId !== state.pointerId) return stay;
  const dx = input.x - state.startX;
  const dy = input.y - state.startY;
  const first = state.phase === 'pressed' && threshold(dx, dy);
  const dragging = state.phase === 'dragging' || first;
  if (input.type === 'release') {
    const output: DragOutput = dragging ? { kind: 'drop', first, x: input.x, y: input.y, dx, dy } : { kind: 'click' };
    return { state: endedIdle, output, releaseCapture: release };
  }
  if (!dragging) return stay;
  return { state: first ? { ...state, phase: 'dragging' } : state, output: { kind: 'move', first, x: input.x, y: input.y, dx, dy }, releaseCapture: null };
}
