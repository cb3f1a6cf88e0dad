import { useCallback, useMemo, useState, type ReactNode } from 'react';
import type { FormulaValues } from './formulaFill';
import { findMethodCard } from './lookups';
import { MethodPanel } from './MethodPanel';
import { MethodsContext } from './methodsContext';

interface OpenedCard {
  readonly id: string;
  readonly values?: FormulaValues;
}

export interface MethodsProviderProps {
  children: ReactNode;
  /** Switches to the Methods view; without it the panel offers no way there. */
  onShowAll?: () => void;
}

/** Wraps the whole page: keeps the stack of opened cards and shows the top one in the side panel. */
export function MethodsProvider({ children, onShowAll }: MethodsProviderProps) {
  const [stack, setStack] = useState<readonly OpenedCard[]>([]);

  // A link always starts a fresh panel; only the related chips stack cards.
  const open = useCallback((id: string, values?: FormulaValues) => setStack([{ id, values }]), []);
  const back = useCallback(() => setStack((s) => s.slice(0, -1)), []);
  const openRelated = useCallback((id: string) => setStack((s) => [...s, { id }]), []);
  const close = useCallback(() => setStack([]), []);
  const showAll = useMemo(
    () =>
      onShowAll &&
      (() => {
        setStack([]);
        onShowAll();
      }),
    [onShowAll],
  );

  const top = stack.at(-1);
  const card = top && findMethodCard(top.id);

  return (
    <MethodsContext.Provider value={open}>
      {children}
      {card && (
        <MethodPanel
          card={card}
          values={top.values}
          canGoBack={stack.length > 1}
          onBack={back}
          onRelated={openRelated}
          onClose={close}
          onShowAll={showAll}
        />
      )}
    </MethodsContext.Provider>
  );
}
