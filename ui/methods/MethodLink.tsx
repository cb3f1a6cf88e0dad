import type { KeyboardEvent, ReactNode, SyntheticEvent } from 'react';
import type { FormulaValues } from './formulaFill';
import { findMethodCard } from './lookups';
import { useMethodOpener } from './methodsContext';

export interface MethodLinkProps {
  /** The card id; an id that names no card leaves the children plain. */
  method: string;
  /** Input key -> the user's number (or text) for the card's formula. */
  values?: FormulaValues;
  children: ReactNode;
}

// A link often sits inside a clickable row or tile: none of its presses may reach that parent, so the
// link opens only the card (a drag must not start, a row must not open).
const keepFromParent = (event: SyntheticEvent) => event.stopPropagation();
const keepKeyFromParent = (event: KeyboardEvent) => {
  if (event.key === 'Enter' || event.key === ' ') event.stopPropagation();
};

/** A shown value or heading that opens its method card. */
export function MethodLink({ method, values, children }: MethodLinkProps) {
  const open = useMethodOpener();
  const card = findMethodCard(method);
  if (!card) return <>{children}</>;
  return (
    <button
      type="button"
      className="method-link"
      title={`How this is calculated: ${card.name}`}
      onPointerDown={keepFromParent}
      onMouseDown={keepFromParent}
      onKeyDown={keepKeyFromParent}
      onClick={(event) => {
        event.stopPropagation();
        open(card.id, values);
      }}
    >
      {children}
    </button>
  );
}
