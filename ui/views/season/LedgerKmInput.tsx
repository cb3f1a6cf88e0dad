import { type KeyboardEvent, useRef, useState } from 'react';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import { FieldMessage } from '../../platform/widgets/FieldMessage';
import { kmAfterKey } from './buildChartGeometry';
import { kmInputCommit, ledgerKmProblem } from './ledgerRows';

export interface LedgerKmInputProps {
  row: WindowWeek;
  /** A km to set, or null to go back to the block's ramp. */
  onSetKm: (row: WindowWeek, km: number | null) => void;
}

/**
 * A week's km, typed: committed when the field is left, dropped with Escape, stepped by the arrows. A km
 * out of range stays in the field with its message, and nothing is set.
 */
export function LedgerKmInput({ row, onSetKm }: LedgerKmInputProps) {
  const [text, setText] = useState<string | null>(null);
  // Enter blurs the field and Escape drops the text right before a blur may follow in the same tick:
  // the ref holds the draft as it is now, not as the last render saw it.
  const draft = useRef<string | null>(null);
  const setDraft = (value: string | null) => {
    draft.current = value;
    setText(value);
  };
  const target = row.targetKm ?? 0;

  const problem = ledgerKmProblem(text);

  const commit = () => {
    const typed = draft.current;
    if (ledgerKmProblem(typed) !== null) return;
    setDraft(null);
    const km = kmInputCommit(typed, target);
    if (km !== undefined) onSetKm(row, km);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      event.currentTarget.blur();
    } else if (event.key === 'Escape' && draft.current !== null) {
      event.preventDefault();
      setDraft(null);
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      setDraft(null);
      const km = kmAfterKey(target, event.key, false);
      if (km !== null && km !== target) onSetKm(row, km);
    }
  };

  return (
    <span className="ledger-km">
      <input
        type="text"
        inputMode="numeric"
        size={3}
        className={row.overridden ? 'overridden' : undefined}
        aria-invalid={problem !== null || undefined}
        aria-describedby={problem === null ? undefined : `ledger-km-problem-${row.n}`}
        aria-label={`Week ${row.n} km (up and down arrows: ±1)`}
        title={row.overridden ? "Typed in (empty it to go back to the block's ramp)" : "From the block's ramp"}
        value={text ?? String(row.targetKm ?? '')}
        onChange={(event) => setDraft(event.target.value.replace(/[^0-9]/g, ''))}
        onKeyDown={onKeyDown}
        onBlur={commit}
      />
      <FieldMessage id={`ledger-km-problem-${row.n}`} text={problem ?? undefined} />
      {row.overridden && (
        <button
          type="button"
          className="ledger-km-reset"
          title="Back to the block's ramp"
          aria-label={`Week ${row.n}: back to the block's ramp`}
          onClick={() => onSetKm(row, null)}
        >
          ↺
        </button>
      )}
    </span>
  );
}
