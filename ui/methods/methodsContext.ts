// The page-wide way to open a method card: every screen's links call the opener the provider supplies.
import { createContext, useContext } from 'react';
import type { FormulaValues } from './formulaFill';

/** Opens the card with the user's numbers for its formula; a fresh panel each time. */
export type MethodOpener = (id: string, values?: FormulaValues) => void;

// Outside a provider (a component rendered alone in a test, say) a link simply opens nothing.
export const MethodsContext = createContext<MethodOpener>(() => {});

export function useMethodOpener(): MethodOpener {
  return useContext(MethodsContext);
}
