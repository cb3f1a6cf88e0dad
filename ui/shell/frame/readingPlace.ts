/**
 * The reader's place in the main area: what is at the top of what they see, and how far above or below
 * that top it begins. The frame scrolls the page in two columns and the main area by itself in one, so a
 * window that crosses between the two would otherwise open at the top of the page.
 */

/** From the outermost box to the innermost: each with how far its top lies below the top of the view. */
export type ReadingPlace = readonly { element: Element; offset: number }[];

/** What scrolls the main area: the area itself in one column, else the page. */
export function scrollerOf(main: HTMLElement): Element | null {
  return getComputedStyle(main).overflowY === 'visible' ? document.scrollingElement : main;
}

/** Where the visible part of the main area begins: its top, or the window's once the page has scrolled past it. */
function viewTop(main: HTMLElement): number {
  return Math.max(0, main.getBoundingClientRect().top);
}

// A box that sticks or floats stays at the top whatever is read: the place is what scrolls beneath it.
const inFlow = (element: Element) => !['sticky', 'fixed', 'absolute'].includes(getComputedStyle(element).position);

/**
 * Going down from the main area, the first box that reaches below the view's top, into it, until one starts
 * at or below that top or has nothing to go into (a chart's drawing counts as one box).
 */
export function readingPlace(main: HTMLElement): ReadingPlace {
  const top = viewTop(main);
  const place: { element: Element; offset: number }[] = [];
  for (let box: Element = main; !(box instanceof SVGElement); ) {
    const next = [...box.children].find((child) => {
      const rect = child.getBoundingClientRect();
      return rect.height > 0 && rect.bottom > top && inFlow(child);
    });
    if (!next) break;
    const offset = next.getBoundingClientRect().top - top;
    place.push({ element: next, offset });
    if (offset >= 0) break;
    box = next;
  }
  return place;
}

/** Scrolls the main area's scroller so that the innermost box of the place still there is where it was. */
export function returnTo(main: HTMLElement, place: ReadingPlace): void {
  const scroller = scrollerOf(main);
  const kept = [...place].reverse().find(({ element }) => element.isConnected);
  if (!scroller || !kept) return;
  scroller.scrollTop += kept.element.getBoundingClientRect().top - viewTop(main) - kept.offset;
}
