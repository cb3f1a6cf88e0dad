import { type RefObject, useEffect, useLayoutEffect, useRef } from 'react';
import { dayOf, dayStop, sessionCard } from './weekFocus';

interface FocusedCard {
  card: HTMLElement;
  sessionId: string;
  day: number | null;
}

/**
 * A session card lives in its day's column, so a move (a drop, an undo or a redo of one) draws it afresh in
 * another and the focus it had drops to the page. The focus follows the session to its new card, or, when
 * the session is gone, to its old day's first stop. Only a card taken away while focused is followed:
 * the focus put anywhere else by the person stays where they put it.
 */
export function useCardFocusFollows(view: RefObject<HTMLElement | null>): void {
  const focused = useRef<FocusedCard | null>(null);
  useEffect(() => {
    const root = view.current;
    if (!root) return;
    const cardOf = (target: EventTarget | null) => (target instanceof HTMLElement ? target.closest<HTMLElement>('.session-card[data-session-id]') : null);
    const onFocusIn = (event: FocusEvent) => {
      const card = cardOf(event.target);
      focused.current = card ? { card, sessionId: card.dataset.sessionId ?? '', day: dayOf(card) } : null;
    };
    // A card taken off the page may lose its focus with an event too: only a card still there once the
    // commit is over was left by the person, who is then not pulled back to it by a later move.
    const onFocusOut = (event: FocusEvent) => {
      const card = cardOf(event.target);
      if (!card) return;
      queueMicrotask(() => {
        if (card.isConnected && focused.current?.card === card) focused.current = null;
      });
    };
    root.addEventListener('focusin', onFocusIn);
    root.addEventListener('focusout', onFocusOut);
    return () => {
      root.removeEventListener('focusin', onFocusIn);
      root.removeEventListener('focusout', onFocusOut);
    };
  }, [view]);
  useLayoutEffect(() => {
    const last = focused.current;
    if (!last || last.card.isConnected) return;
    focused.current = null;
    const active = document.activeElement;
    if (active !== null && active !== document.body) return;
    const target = sessionCard(view.current, last.sessionId) ?? (last.day === null ? null : dayStop(view.current, last.day));
    target?.focus();
  });
}
