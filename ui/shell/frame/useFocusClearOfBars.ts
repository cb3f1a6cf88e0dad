import { type RefObject, useEffect } from 'react';
import { scrollerOf } from './readingPlace';
import { type Box, scrollClearOfBars } from './stickyBars';

/**
 * The boxes that stick before the element inside the main area: a box that sticks does so within its
 * parent, so only one beside the element or beside one of its containers can come to lie over it.
 */
function barsBefore(element: Element, main: HTMLElement): Box[] {
  const bars: Box[] = [];
  for (let box: Element | null = element; box && box !== main; box = box.parentElement) {
    for (let sibling = box.previousElementSibling; sibling; sibling = sibling.previousElementSibling) {
      const style = getComputedStyle(sibling);
      if (style.position === 'sticky' && style.top !== 'auto') bars.push(sibling.getBoundingClientRect());
    }
  }
  return bars;
}

/**
 * A control that takes a focus the user sees (:focus-visible: the keyboard's, or a text field's) is scrolled
 * out from under the bars that stick at the top of the main area, once the browser has scrolled it into
 * view by its own rule. WebKit brings a text field's caret, not its box, into view and applies no
 * scroll-margin to it, so no style alone keeps every control clear. The check runs in the frame after the
 * focus and again in the next one: a focus that redraws part of the view (a Season cell showing its hint)
 * is scrolled into view only after that frame's layout. A click on a button is left where it is, so nothing
 * moves under the pointer.
 */
export function useFocusClearOfBars(main: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const area = main.current;
    if (!area) return;
    let frame = 0;
    const clear = (focused: Element) => {
      if (document.activeElement !== focused || !focused.matches(':focus-visible')) return;
      const by = scrollClearOfBars(focused.getBoundingClientRect(), barsBefore(focused, area));
      const scroller = scrollerOf(area);
      if (by !== 0 && scroller) scroller.scrollTop += by;
    };
    const onFocusIn = (event: FocusEvent) => {
      const focused = event.target;
      if (!(focused instanceof Element)) return;
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(() => {
        clear(focused);
        frame = requestAnimationFrame(() => {
          frame = 0;
          clear(focused);
        });
      });
    };
    area.addEventListener('focusin', onFocusIn);
    return () => {
      cancelAnimationFrame(frame);
      area.removeEventListener('focusin', onFocusIn);
    };
  }, [main]);
}
