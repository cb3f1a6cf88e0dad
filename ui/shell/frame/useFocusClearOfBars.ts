import { type RefObject, useEffect } from 'react';
import { scrollerOf } from './readingPlace';
import { focusedFromKeyboard } from '../../platform/hooks/focusStops';
import { sticksOverContentSelector } from '../../platform/widgets/sticksOverContent';
import { type Box, scrollClearOfBars } from './stickyBars';

/** The bars that stick over the content before the element: only those can come to lie over it. */
function barsBefore(element: Element, main: HTMLElement): Box[] {
  return [...main.querySelectorAll(sticksOverContentSelector)]
    .filter((bar) => !bar.contains(element) && bar.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING)
    .map((bar) => bar.getBoundingClientRect());
}

/** A control in a box that sticks or is fixed moves with that box, not with what scrolls. */
function movesWithScroll(element: Element, main: HTMLElement): boolean {
  for (let box = element.parentElement; box && box !== main; box = box.parentElement) {
    const { position } = getComputedStyle(box);
    if (position === 'sticky' || position === 'fixed') return false;
  }
  return true;
}

/**
 * A control that takes a focus the user sees (:focus-visible: the keyboard's, or a text field's) is scrolled
 * out from under the bars that stick at the top of the main area, once the browser has scrolled it into
 * view by its own rule. WebKit brings a text field's caret, not its box, into view and applies no
 * scroll-margin to it, so no style alone keeps every control clear. The check runs in the frame after the
 * focus and again in the next one: a focus that redraws part of the view (a Season cell showing its hint)
 * is scrolled into view only after that frame's layout. A focus that follows a pointer press is left where
 * it is, so nothing moves under the pointer.
 */
export function useFocusClearOfBars(main: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const area = main.current;
    if (!area) return;
    let frame = 0;
    // From a pointer press to the next key, a focus follows the pointer (a field or its label pressed).
    let pointerLed = false;
    const onPress = () => {
      pointerLed = true;
    };
    const onKey = () => {
      pointerLed = false;
    };
    const clear = (focused: Element) => {
      if (document.activeElement !== focused || !focusedFromKeyboard(focused)) return;
      const by = scrollClearOfBars(focused.getBoundingClientRect(), barsBefore(focused, area));
      const scroller = scrollerOf(area);
      if (by !== 0 && scroller) scroller.scrollTop += by;
    };
    const onFocusIn = (event: FocusEvent) => {
      const focused = event.target;
      if (!(focused instanceof Element)) return;
      cancelAnimationFrame(frame);
      frame = 0;
      if (pointerLed || !movesWithScroll(focused, area)) return;
      frame = requestAnimationFrame(() => {
        clear(focused);
        frame = requestAnimationFrame(() => {
          frame = 0;
          clear(focused);
        });
      });
    };
    document.addEventListener('pointerdown', onPress, true);
    document.addEventListener('keydown', onKey, true);
    area.addEventListener('focusin', onFocusIn);
    return () => {
      cancelAnimationFrame(frame);
      document.removeEventListener('pointerdown', onPress, true);
      document.removeEventListener('keydown', onKey, true);
      area.removeEventListener('focusin', onFocusIn);
    };
  }, [main]);
}
