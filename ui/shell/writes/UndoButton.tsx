import { useRef } from 'react';
import { type Change, changeLabel } from '../../engine/edits/changes';
import { stopAfter } from '../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';

export interface UndoButtonProps {
  undoStack: readonly Change[];
  onUndo: () => void;
}

/** The top bar's Undo: the stack size beside the word, the newest change in the tooltip. */
export function UndoButton({ undoStack, onUndo }: UndoButtonProps) {
  const newest = undoStack.at(-1);
  // The press that empties the stack disables the button under the focus: it goes on to the next control.
  const button = useRef<HTMLButtonElement>(null);
  const handOffFocus = useFocusHandOff();
  const undo = () => {
    if (undoStack.length === 1) handOffFocus(() => stopAfter(button.current?.parentElement, button.current));
    onUndo();
  };
  return (
    <button
      ref={button}
      type="button"
      onClick={undo}
      disabled={newest === undefined}
      title={newest === undefined ? 'Nothing to undo' : `Undo: ${changeLabel(newest)} (Ctrl+Z)`}
    >
      {newest === undefined ? 'Undo' : `Undo (${undoStack.length})`}
    </button>
  );
}
