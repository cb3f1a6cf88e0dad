import { type RefObject, useLayoutEffect } from 'react';
import { firstStop, focusedFromKeyboard } from './focusStops';
import { useStableCallback } from './useLatest';

export interface TakesFocusOptions {
  /** The opener's stand-in when the opener left the page meanwhile. */
  fallback?: () => HTMLElement | null | undefined;
  /**
   * Take the focus only when the opener was reached by keyboard: an editor that a drag or a click on a
   * drawing also opens must not pull the page away from the pointer.
   */
  keyboardOnly?: boolean;
  /**
   * Whether closing now gives the focus back; false when what closes it also takes the opener away (a
   * deleted block's bar and findings), so that its owner can hand the focus to what takes its place.
   */
  givesBack?: () => boolean;
}

/**
 * An editor, form or menu that opens takes the focus, and gives it back to what opened it when it closes,
 * so a keyboard user goes on where they were (a detail's "Edit" button, drawn anew once its editor
 * closes, stands in for itself through `fallback`). The focus is left alone when the user already put it
 * somewhere else.
 *
 * It gives the focus back in the commit that closes the editor, while the editor is still in the page:
 * bringing the opener into view moves the page together with the close, never some frames later under a
 * pointer already pressing what the close showed.
 */
export function useTakesFocus(container: RefObject<HTMLElement | null>, { fallback, keyboardOnly = false, givesBack }: TakesFocusOptions = {}): void {
  const fallbackNow = useStableCallback(() => fallback?.());
  const givesBackNow = useStableCallback(() => givesBack?.() ?? true);
  useLayoutEffect(() => {
    const root = container.current;
    if (!root) return undefined;
    const active = document.activeElement;
    const opener = active instanceof HTMLElement && active !== document.body && !root.contains(active) ? active : null;
    const giveBack = () => {
      if (opener?.isConnected) return opener.focus();
      // The stand-in is drawn later in the same commit.
      queueMicrotask(() => fallbackNow()?.focus());
    };
    if (keyboardOnly && !(opener && focusedFromKeyboard(opener))) {
      // Opened by a pointer, it leaves the focus alone; but a focus the person then put inside it would drop
      // to the page with it.
      return () => {
        if (givesBackNow() && root.contains(document.activeElement)) giveBack();
      };
    }
    firstStop(root)?.focus();
    return () => {
      if (!givesBackNow()) return;
      const now = document.activeElement;
      if (now instanceof HTMLElement && now !== document.body && !root.contains(now)) return;
      giveBack();
    };
  }, [container, fallbackNow, givesBackNow, keyboardOnly]);
}
