import { type RefObject, useEffect } from 'react';
import { mainScrollTop } from './mainScrollKeys';

const ownKeys = 'input, textarea, select, [contenteditable="true"], [role="slider"], [role="radiogroup"], [role="menu"], [role="listbox"]';

/** Whether the key is the page's to scroll with: the focus on nothing, or on a control of the bar that does not use it. */
function scrollsPage(event: KeyboardEvent): boolean {
  const target = event.target;
  if (target === document.body || target === document.documentElement) return true;
  if (!(target instanceof Element) || !target.closest('.sidebar') || target.closest(ownKeys)) return false;
  // Space presses the button under the focus.
  return !(event.key === ' ' && target.closest('button, a[href], [role="button"]'));
}

/**
 * The page's scrolling keys move the main area while it scrolls by itself (one column) and the focus is in
 * the bar of views above it, or on nothing.
 */
export function useMainScrollKeys(main: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const area = main.current;
      if (!area || event.defaultPrevented || event.ctrlKey || event.metaKey || event.altKey) return;
      if (!scrollsPage(event) || getComputedStyle(area).overflowY !== 'auto') return;
      const to = mainScrollTop(event, { top: area.scrollTop, page: area.clientHeight, end: area.scrollHeight - area.clientHeight });
      if (to === null) return;
      event.preventDefault();
      area.scrollTop = to;
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [main]);
}
