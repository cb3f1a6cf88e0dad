import { useLayoutEffect, useRef } from 'react';

type Target = () => HTMLElement | null | undefined;

interface Pending {
  /** The control that had the focus when it was pressed. */
  readonly from: Element | null;
  readonly target: Target;
}

/**
 * A press that takes its own control off the page (Next turned into the last step's buttons, a confirmation
 * replacing the button that opened it) drops the focus to the document, and a keyboard user starts again
 * from the top. `handOff(target)`, called with such a press, gives the focus to `target()` in the first
 * commit that finds it dropped and the target there and enabled; the person putting the focus anywhere else
 * first cancels it.
 */
export function useFocusHandOff(): (target: Target) => void {
  const pending = useRef<Pending | null>(null);
  useLayoutEffect(() => {
    const handOff = pending.current;
    if (!handOff) return;
    const active = document.activeElement;
    if (active !== null && active !== document.body) {
      if (active !== handOff.from) pending.current = null;
      return;
    }
    const target = handOff.target();
    if (!target || target.matches(':disabled')) return;
    pending.current = null;
    target.focus();
  });
  return (target) => {
    pending.current = { from: document.activeElement, target };
  };
}
