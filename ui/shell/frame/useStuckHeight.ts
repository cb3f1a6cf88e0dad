import { type RefObject, useLayoutEffect } from 'react';

/**
 * Writes the referenced box's height, as it changes, into a custom property of its parent, where the boxes
 * that stick below it read it: the error banner sticks at the top of the main area, and the section bar of
 * a view sticks under the banner rather than behind it.
 */
export function useStuckHeight(ref: RefObject<HTMLElement | null>, property: string): void {
  useLayoutEffect(() => {
    const box = ref.current;
    const parent = box?.parentElement;
    if (!box || !parent || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => parent.style.setProperty(property, `${box.offsetHeight}px`));
    observer.observe(box);
    return () => {
      observer.disconnect();
      parent.style.removeProperty(property);
    };
  }, [ref, property]);
}
