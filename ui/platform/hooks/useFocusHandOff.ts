import { useLayoutEffect, useRef } from 'react';

type Target = () => HTMLElement | null | undefined;

interface Pending {
  /** The control that had the focus when it was pressed. */
  readonly from: Element | null;
  readonly target: Target;
}

/**
 * Dropped: on the document, or still on the pressed control that the press disabled or took away (an
 * engine may leave the focus on a button that turned disabled, where no key acts).
 */
function focusDropped(active: Element | null, from: Element | null): boolean {
  if (active === null || active === document.body) return true;
  return active === from && (!active.isConnected || active.matches(':disabled'));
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
    const target = handOff.target();
    const usable = target && !target.matches(':disabled') ? target : null;
    if (!focusDropped(active, handOff.from)) {
      // Moved on by the person, or back on the target once its work ended.
      if (active !== handOff.from || active === usable) pending.current = null;
      return;
    }
    if (!usable) return;
    pending.current = null;
    usable.focus();
  });
  return (target) => {
    pending.current = { from: document.activeElement, target };
  };
}
