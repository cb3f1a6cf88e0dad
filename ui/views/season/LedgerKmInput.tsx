import { type KeyboardEvent, useRef, useState } from 'react';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import { readNumberField, refusalOf } from '../../engine/numbers/fieldBounds';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { TypedField } from '../../platform/widgets/TypedField';
import { kmAfterKey } from './buildChartGeometry';
import { kmInputCommit, ledgerKmRule } from './ledgerRows';

export interface LedgerKmInputProps {
  row: WindowWeek;
  /** A km to set, or null to go back to the block's ramp. */
  onSetKm: (row: WindowWeek, km: number | null) => void;
}

/**
 * A week's km, typed: committed when the field is left, which Enter does (to its row's week, so that the
 * keyboard stays in the row and Ctrl+Z then undoes the km), dropped with Escape, stepped by the arrows. A km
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
  // "↺" goes once the week is back on the ramp: the keyboard goes on from the week's km beside it.
  const field = useRef<HTMLSpanElement>(null);
  const handOffFocus = useFocusHandOff();

  // A refused text stays in the field with its message until it is corrected or dropped with Escape.
  const commit = () => {
    const typed = draft.current;
    if (typed !== null && !readNumberField(typed, ledgerKmRule).ok) return;
    setDraft(null);
    const km = kmInputCommit(typed, target);
    if (km !== undefined) onSetKm(row, km);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      const week = event.currentTarget.closest('tr')?.querySelector<HTMLElement>('button.ledger-week');
      // A key moved it: drawn focused even when the field was clicked into, which WebKit would not do.
      if (week) week.focus({ focusVisible: true });
      else event.currentTarget.blur();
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
    <span ref={field} className="ledger-km">
      {/* Only a typed km is held to the field's bound: a block's own km/week may set a target above it. */}
      <TypedField
        inputMode="numeric"
        refusal={text === null ? null : refusalOf(readNumberField(text, ledgerKmRule))}
        size={3}
        className={row.overridden ? 'overridden' : undefined}
        aria-label={`Week ${row.n} km (up and down arrows: ±1)`}
        title={row.overridden ? "Typed in (empty it to go back to the block's ramp)" : "From the block's ramp"}
        text={text ?? String(row.targetKm ?? '')}
        onText={setDraft}
        onKeyDown={onKeyDown}
        onBlur={commit}
      />
      {row.overridden && (
        <button
          type="button"
          className="ledger-km-reset"
          title="Back to the block's ramp"
          aria-label={`Week ${row.n}: back to the block's ramp`}
          onClick={() => {
            handOffFocus(() => field.current?.querySelector('input') ?? null);
            onSetKm(row, null);
          }}
        >
          ↺
        </button>
      )}
    </span>
  );
}
