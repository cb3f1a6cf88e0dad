/**
 * Undoable changes: every edit of the plan, of a week or of the fitness tests is kept as a record of the
 * state before and after it. Undo applies the inverted change; the stack keeps the last 50.
 *
 * @example
 *   changeLabel({ kind: 'commuteKm', before: 40, after: 50 }) === 'commute 40 → 50 km/week'
 *   invertChange(change).after === change.before
 */
import type { Block, FitnessTest, Goal, Race, WeekEdits } from '../types';

export interface PlanPart {
  races: Race[];
  goals: Goal[];
  blocks: Block[];
  /**
   * The plan's goals from the first of `goals` on, in plan order, as they stood with this part in the plan:
   * the store lists goals in the order they were written, so writing the part back writes these again to
   * put each goal back in its place. Absent when the part's goals never leave the plan.
   */
  goalsInPlace?: Goal[];
}

export type Change =
  | { kind: 'block'; before: Block | null; after: Block | null }
  | { kind: 'blocks'; before: Block[]; after: Block[]; label: string }
  | { kind: 'planPart'; before: PlanPart; after: PlanPart; label: string }
  /**
   * `goals`: the race goals removed with a deleted race, saved again when the deletion is undone.
   * `goalsInPlace`: the plan's goals from the first of them on, in plan order, as they were: the store
   * lists goals in the order they were written, so undoing writes these again to put each back in place.
   */
  | { kind: 'race'; before: Race | null; after: Race | null; goals?: Goal[]; goalsInPlace?: Goal[] }
  | { kind: 'goal'; before: Goal | null; after: Goal | null }
  | { kind: 'commuteKm'; before: number; after: number }
  | { kind: 'commuteException'; before: number | null; after: number | null; weekStart: string }
  | { kind: 'weekEdits'; before: WeekEdits; after: WeekEdits }
  | { kind: 'test'; before: FitnessTest | null; after: FitnessTest | null };

export type ChangeKind = Change['kind'];

export const undoLimit = 50;

export function invertChange(change: Change): Change {
  return { ...change, before: change.after, after: change.before } as Change;
}

export function pushUndo(stack: readonly Change[], change: Change): Change[] {
  return [...stack.slice(-(undoLimit - 1)), change];
}

const quoted = (name: string) => `“${name}”`;

function subjectOf(change: Change): string {
  const record = change.after ?? change.before;
  if (record === null) return '';
  switch (change.kind) {
    case 'block':
    case 'race':
      return quoted((record as Block | Race).name);
    case 'goal':
      return quoted((record as Goal).label);
    case 'test':
      return `the test of ${(record as FitnessTest).date}`;
    default:
      return '';
  }
}

/** The text that names the change on the Undo button. */
export function changeLabel(change: Change): string {
  switch (change.kind) {
    case 'commuteKm':
      return `commute ${change.before} → ${change.after} km/week`;
    case 'commuteException':
      return `commute exception (week of ${change.weekStart})`;
    case 'weekEdits':
      return `changes to the week of ${change.after.weekStart}`;
    case 'blocks':
    case 'planPart':
      return change.label;
    default: {
      const verb = change.before === null ? 'add' : change.after === null ? 'delete' : 'change';
      return `${verb} ${subjectOf(change)}`;
    }
  }
}

/** True when before and after serialise to the same JSON text (the same values in another key order differ). */
export function isNoopChange(change: Change): boolean {
  return JSON.stringify(change.before) === JSON.stringify(change.after);
}
