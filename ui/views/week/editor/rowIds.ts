/**
 * Ids for the rows of the workout being edited, kept beside it in step order. The stored workout has
 * none, and a row keyed by its place would hand what was typed in it, its refusal and its focus to the
 * row after it whenever a row before it is removed.
 *
 * @example
 *   withoutRowId(rowIdsOf(threeSteps), { index: 0 }).rows.map((row) => row.id)  // [1, 2]
 */
import type { Workout } from '../../../engine/types';
import { isRepeat } from '../../../engine/workouts/workout';

/** A step's row id; a repeat's also holds one for each step inside it. */
export interface RowId {
  id: number;
  inner: readonly number[];
}

export interface RowIds {
  rows: readonly RowId[];
  /** The id of the next row added: no id is used twice, so an added row never takes a removed one's state. */
  next: number;
}

/** A step's place: its index in the workout and, for a step inside a repeat, its index there. */
export interface StepPlace {
  index: number;
  inner?: number;
}

const numbered = (count: number) => Array.from({ length: count }, (_, index) => index);

/** The ids of a workout as the editor opens it, numbered by place. */
export function rowIdsOf(workout: Workout | null): RowIds {
  const steps = workout?.steps ?? [];
  return {
    rows: steps.map((step, index) => ({ id: index, inner: isRepeat(step) ? numbered(step.steps.length) : [] })),
    next: steps.length,
  };
}

/** The list without the item at `index`; a list of a repeat's place keeps the item with its inner one removed. */
export function withoutPlace<T>(list: readonly T[], { index, inner }: StepPlace, withoutInner: (item: T, inner: number) => T): T[] {
  return list.flatMap((item, at) => (at !== index ? [item] : inner === undefined ? [] : [withoutInner(item, inner)]));
}

export function withoutRowId(ids: RowIds, place: StepPlace): RowIds {
  return { ...ids, rows: withoutPlace(ids.rows, place, (row, inner) => ({ ...row, inner: row.inner.filter((_, at) => at !== inner) })) };
}

/** The ids with a row added at the end, holding `innerCount` steps when it is a repeat. */
export function withRowIdAdded(ids: RowIds, innerCount: number): RowIds {
  return { rows: [...ids.rows, { id: ids.next, inner: numbered(innerCount) }], next: ids.next + 1 };
}
