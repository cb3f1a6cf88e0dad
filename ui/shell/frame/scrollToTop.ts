/**
 * Back to the top of the page: the document scrolls as a whole, or, in one column, the main area by
 * itself. Done before the next view is drawn, while the page's layout is still the one on screen.
 */
export function scrollToTop(main: HTMLElement | null): void {
  if (document.scrollingElement) document.scrollingElement.scrollTop = 0;
  if (main) main.scrollTop = 0;
}
