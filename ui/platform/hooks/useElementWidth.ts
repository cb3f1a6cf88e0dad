import { useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { flushSync } from 'react-dom';

const narrowest = 280;

/** The content width of a laid-out element, or null for one without layout (not in the document, hidden). */
function laidOutWidth(element: Element): number | null {
  const box = element.getBoundingClientRect().width;
  if (!(box > 0)) return null;
  const style = getComputedStyle(element);
  const sides = ['paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth'] as const;
  const inner = sides.reduce((width, side) => width - (Number.parseFloat(style[side]) || 0), box);
  return Number.isFinite(inner) ? inner : null;
}

/**
 * The content width of the referenced element in pixels, never below 280, for charts that size
 * themselves. Keeps `initialWidth` until the first report, and for good where resize observation is
 * missing or the element is not there after the first render. The element is measured once before the
 * first paint: a chart drawn at the initial width and redrawn at its own after the paint would cost a
 * second render and layout of every chart while the page is already on screen.
 *
 * With `measureFirst` false (an initial width known to be right, as a rule), nothing is measured at mount:
 * that measure lays the whole page out at once, ahead of its frame. The observer's first report then
 * comes with the frame's own layout, and a width that did change is drawn before that frame is painted.
 */
export function useElementWidth(ref: RefObject<Element | null>, initialWidth = 800, measureFirst = true): number {
  const [width, setWidth] = useState(initialWidth);
  const shown = useRef(width);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    // A report of the width already shown (the observer's first one, as a rule) draws nothing again.
    const show = (contentWidth: number) => {
      const next = Math.max(narrowest, contentWidth);
      if (next === shown.current) return;
      shown.current = next;
      setWidth(next);
    };
    if (measureFirst) {
      const measured = laidOutWidth(element);
      if (measured !== null) show(measured);
    }
    const observer = new ResizeObserver((entries) => {
      const latest = entries[entries.length - 1];
      if (!latest) return;
      if (measureFirst) show(latest.contentRect.width);
      else flushSync(() => show(latest.contentRect.width));
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref, measureFirst]);
  return width;
}
