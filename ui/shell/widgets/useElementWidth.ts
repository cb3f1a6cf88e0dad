import { useEffect, useState, type RefObject } from 'react';

const narrowest = 280;

/**
 * The content width of the referenced element in pixels, never below 280, for charts that size
 * themselves. Keeps `initialWidth` until the first report, and for good where resize observation is
 * missing or the element is not there after the first render.
 */
export function useElementWidth(ref: RefObject<Element | null>, initialWidth = 800): number {
  const [width, setWidth] = useState(initialWidth);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => {
      const latest = entries[entries.length - 1];
      if (latest) setWidth(Math.max(narrowest, latest.contentRect.width));
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return width;
}
