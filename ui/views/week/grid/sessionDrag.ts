/**
 * Where a session card's drag through the week grid would drop: the day column under the pointer. The
 * press, the 6 px threshold, the cancel and the click are the page's drag machine's (`usePointerDrag`).
 *
 * @example
 *   dropOutcome(sessionDragAt('s1', { x: 250, y: 12, dx: 200, dy: 2 }, columns)) → { kind: 'move', id: 's1', day: 2 }
 */
import { beyondDistance } from '../../../engine/drag/pointerDrag';

/** A card under way: how far it has moved and the day it would drop on. */
export interface SessionDrag {
  id: string;
  dx: number;
  dy: number;
  /** Monday 0 … Sunday 6: the day column under the pointer, or null. */
  overDay: number | null;
}

/** A day column's horizontal extent, in the pointer's coordinates. */
export interface ColumnExtent {
  left: number;
  right: number;
}

export const dragThresholdPx = 6;

/** A press becomes a card drag once the pointer is more than 6 px away from it. */
export const sessionDragThreshold = beyondDistance(dragThresholdPx);

export function sessionDragAt(id: string, point: { x: number; dx: number; dy: number }, columns: readonly ColumnExtent[]): SessionDrag {
  const index = columns.findIndex((column) => column.left <= point.x && point.x <= column.right);
  return { id, dx: point.dx, dy: point.dy, overDay: index >= 0 ? index : null };
}

export type DragOutcome = { kind: 'move'; id: string; day: number } | { kind: 'none' };

/** What a drop does; the caller moves the session only when the day differs from its own. */
export function dropOutcome(drag: SessionDrag): DragOutcome {
  return drag.overDay === null ? { kind: 'none' } : { kind: 'move', id: drag.id, day: drag.overDay };
}
