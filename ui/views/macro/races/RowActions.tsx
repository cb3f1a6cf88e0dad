import { useRef } from 'react';
import { useFocusHandOff } from '../../../platform/hooks/useFocusHandOff';

export interface RowActionsProps {
  /** The race's or goal's name, which the buttons carry for those who hear them among a score of rows. */
  name: string;
  /** The question shown in place of the actions while a delete awaits its answer, or null. */
  question: string | null;
  onEdit: () => void;
  onAskDelete: () => void;
  onConfirm: () => void;
  onKeep: () => void;
}

/** "Edit" and "Delete" of a race or goal row; "Delete" first asks, with "Yes" and "No". */
export function RowActions({ name, question, onEdit, onAskDelete, onConfirm, onKeep }: RowActionsProps) {
  // The question replaces Delete and its answer the question: the focus goes to "No", the safe answer, and
  // back to Delete when kept. The keys keep a button from being reused for another, which would leave the
  // focus of Delete on "Yes".
  const root = useRef<HTMLDivElement>(null);
  const handOffFocus = useFocusHandOff();
  const answer = (selector: string, act: () => void) => {
    handOffFocus(() => root.current?.querySelector<HTMLElement>(selector));
    act();
  };
  return (
    <div ref={root} className="row-actions">
      {question !== null ? (
        <>
          <span>{question}</span>
          <button key="yes" type="button" className="link danger" aria-label={`Yes, delete ${name}`} onClick={onConfirm}>
            Yes
          </button>
          <button key="no" type="button" className="link row-keep" aria-label={`No, keep ${name}`} onClick={() => answer('.row-delete', onKeep)}>
            No
          </button>
        </>
      ) : (
        <>
          <button key="edit" type="button" className="link row-edit" aria-label={`Edit ${name}`} onClick={onEdit}>
            Edit
          </button>
          <button key="delete" type="button" className="link danger row-delete" aria-label={`Delete ${name}`} onClick={() => answer('.row-keep', onAskDelete)}>
            Delete
          </button>
        </>
      )}
    </div>
  );
}

/** After a confirmed delete: the Edit of the row that took the deleted one's place, else the card's first control. */
export function rowAfterDelete(card: HTMLElement | null, row: number): HTMLElement | null {
  const edits = card?.querySelectorAll<HTMLElement>('.row-edit') ?? [];
  return edits[Math.min(row, edits.length - 1)] ?? card?.querySelector<HTMLElement>('button') ?? null;
}
