export interface RowActionsProps {
  /** The question shown in place of the actions while a delete awaits its answer, or null. */
  question: string | null;
  onEdit: () => void;
  onAskDelete: () => void;
  onConfirm: () => void;
  onKeep: () => void;
}

/** "Edit" and "Delete" of a race or goal row; "Delete" first asks, with "Yes" and "No". */
export function RowActions({ question, onEdit, onAskDelete, onConfirm, onKeep }: RowActionsProps) {
  return (
    <div className="row-actions">
      {question !== null ? (
        <>
          <span>{question}</span>
          <button type="button" className="link danger" onClick={onConfirm}>
            Yes
          </button>
          <button type="button" className="link" onClick={onKeep}>
            No
          </button>
        </>
      ) : (
        <>
          <button type="button" className="link" onClick={onEdit}>
            Edit
          </button>
          <button type="button" className="link danger" onClick={onAskDelete}>
            Delete
          </button>
        </>
      )}
    </div>
  );
}
