/**
 * A session card's drag through the week grid as a small reducer: a press, moves, and a release that
 * either selects (the pointer never went past the threshold) or drops on a day.
 *
 * @example
 *   dragRelease(dragMove(dragStart('s1', 10, 10), 200, 12, columns)) → { kind: 'move', id: 's1', day: 2 }
 */

export interface SessionDrag {
  id: string;
  x0: number;
  y0: number;
  dx: number;
  dy: number;
  /** The press became a drag; it stays one until the release. */
  active: boolean;
  /** Monday 0 … Sunday 6: the day column under the pointer, or null. */
  overDay: number | null;
}

/** A day column's horizontal extent, in the pointer's coordinates. */
export interface ColumnExtent {
  left: number;
  right: number;
}

export const dragThresholdPx = 6;

export function dragStart(id: string, x: number, y: number): SessionDrag {
  return { id, x0: x, y0: y, dx: 0, dy: 0, active: false, overDay: null };
}

export function dragMove(drag: SessionDrag, x: number, y: number, columns: readonly ColumnExtent[]): SessionDrag {
  const dx = x - drag.x0;
  const dy = y - drag.y0;
  const index = columns.findIndex((column) => column.left <= x && x <= column.right);
  return { ...drag, dx, dy, active: drag.active || Math.hypot(dx, dy) > dragThresholdPx, overDay: index >= 0 ? index : null };
}

export type DragOutcome = { kind: 'select'; id: string } | { kind: 'move'; id: string; day: number } | { kind: 'none' };

/** What a release does; the caller moves the session only when the day differs from its own. */
export function dragRelease(drag: SessionDrag): DragOutcome {
  if (!drag.active) return { kind: 'select', id: drag.id };
  return drag.overDay === null ? { kind: 'none' } : { kind: 'move', id: drag.id, day: drag.overDay };
}
