/**
 * The undo stack: a recorded change is pushed and then carried out write by write; undo takes the newest
 * change off and carries out its inverse, which is not recorded (there is no redo). A change of several
 * writes that the store would refuse is refused whole before its first write, and is not recorded; a
 * change whose first write the store refuses stored nothing and leaves the stack again. A refused write
 * ends its change: the reload that follows it shows what was stored.
 */
import { useRef, useState } from 'react';
import { type Change, invertChange, isNoopChange, pushUndo } from '../../engine/edits/changes';
import { changeRefusal, changeSteps, changeWhat } from '../../engine/edits/changeSteps';
import { useLatest } from '../../platform/hooks/useLatest';
import type { Writers } from './writers';

export interface UndoStack {
  /** Newest last, at most 50. */
  undoStack: readonly Change[];
  /**
   * Resolves once every write of the change has finished, true when all of them were stored (a change that
   * changes nothing counts as stored); never rejects.
   */
  recordChange(change: Change): Promise<boolean>;
  undoLast(): Promise<void>;
}

export function useUndoStack(runStep: Writers['runStep'], showError: (text: string) => void): UndoStack {
  const [undoStack, setUndoStack] = useState<readonly Change[]>([]);
  // Two changes in one turn of the event loop must see each other, so the stack is kept outside render too.
  const stack = useRef<readonly Change[]>([]);
  const deps = useLatest({ runStep, showError });

  const [flows] = useState(() => {
    const replace = (next: readonly Change[]) => {
      stack.current = next;
      setUndoStack(next);
    };
    const refused = (change: Change) => {
      const refusal = changeRefusal(change);
      if (refusal !== null) deps.current.showError(`Could not ${changeWhat(change)}: ${refusal}`);
      return refusal !== null;
    };
    /** How many writes of the change were stored, and whether that was all of them. */
    const carryOut = async (change: Change) => {
      const steps = changeSteps(change);
      let stored = 0;
      for (const step of steps) {
        if (!(await deps.current.runStep(step))) break;
        stored += 1;
      }
      return { any: stored > 0, all: stored === steps.length };
    };
    return {
      async recordChange(change: Change) {
        if (isNoopChange(change)) return true;
        if (refused(change)) return false;
        replace(pushUndo(stack.current, change));
        const stored = await carryOut(change);
        if (!stored.any) replace(stack.current.filter((recorded) => recorded !== change));
        return stored.all;
      },
      async undoLast() {
        const newest = stack.current.at(-1);
        if (newest === undefined) return;
        replace(stack.current.slice(0, -1));
        const inverse = invertChange(newest);
        if (!refused(inverse)) await carryOut(inverse);
      },
    };
  });
  return { undoStack, ...flows };
}
