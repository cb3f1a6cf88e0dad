import { type Change, changeLabel } from '../../engine/edits/changes';

export interface UndoButtonProps {
  undoStack: readonly Change[];
  onUndo: () => void;
}

/** The top bar's Undo: the stack size beside the word, the newest change in the tooltip. */
export function UndoButton({ undoStack, onUndo }: UndoButtonProps) {
  const newest = undoStack.at(-1);
  return (
    <button
      type="button"
      onClick={onUndo}
      disabled={newest === undefined}
      title={newest === undefined ? 'Nothing to undo' : `Undo: ${changeLabel(newest)} (Ctrl+Z)`}
    >
      {newest === undefined ? 'Undo' : `Undo (${undoStack.length})`}
    </button>
  );
}
