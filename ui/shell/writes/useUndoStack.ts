/**
 * The undo stack: a recorded change is pushed and then stored with one command; undo takes the newest
 * change off and stores its inverse, which is not recorded (there is no redo). A change of several writes
 * goes to the store as one plan change, kept whole or not at all, and so does its undo. One the store
 * would refuse is refused whole before it is sent, and is not recorded; one the store refuses stored
 * nothing and leaves the stack again.
 */
import { useRef, useState } from 'react';
import { type Change, invertChange, isNoopChange, pushUndo } from '../../engine/edits/changes';
import { changeCommand, changeRefusal } from '../../engine/edits/changeSteps';
import { useLatest } from '../../platform/hooks/useLatest';
import type { Writers } from './writers';

export interface UndoStack {
  /** Newest last, at most 50. */
  undoStack: readonly Change[];
  /**
   * Resolves once the change's command has finished, true when the store took it (a change that changes
   * nothing counts as stored); never rejects.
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
      if (refusal !== null) deps.current.showError(refusal);
      return refusal !== null;
    };
    /** Whether the store took the change. */
    const carryOut = async (change: Change) => {
      const command = changeCommand(change);
      return command === null || deps.current.runStep(command);
    };
    return {
      async recordChange(change: Change) {
        if (isNoopChange(change)) return true;
        if (refused(change)) return false;
        replace(pushUndo(stack.current, change));
        const stored = await carryOut(change);
        if (!stored) replace(stack.current.filter((recorded) => recorded !== change));
        return stored;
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
