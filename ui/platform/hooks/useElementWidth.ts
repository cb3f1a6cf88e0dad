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
  return useWidth(ref, initialWidth, initialWidth, measureFirst);
}

/**
 * The content width of the referenced element, as `useElementWidth` answers it, but null until the element
 * has been measured at mount: a chart of many elements draws only its sized frame in its first render, and
 * its content once, at its own width, in the render that follows the measure (still before the first
 * paint), not at a starting width first and laid out and drawn again at its own. `fallbackWidth` stands
 * in where the element cannot be measured (not laid out, no resize observation).
 */
export function useMeasuredWidth(ref: RefObject<Element | null>, fallbackWidth: number): number | null {
  return useWidth(ref, null, fallbackWidth, true);
}

function useWidth<Start extends number | null>(ref: RefObject<Element | null>, start: Start, fallback: number, measureFirst: boolean): Start | number {
  const [measured, setMeasured] = useState<number | null>(null);
  const width: Start | number = measured ?? start;
  const shown = useRef<number | null>(width);
  useLayoutEffect(() => {
    shown.current = width;
  });
  useLayoutEffect(() => {
    const element = ref.current;
    const showFallback = () => {
      if (shown.current !== null) return;
      shown.current = fallback;
      setMeasured(fallback);
    };
    if (!element || typeof ResizeObserver === 'undefined') {
      showFallback();
      return;
    }
    // A report of the width already shown (the observer's first one, as a rule) draws nothing again.
    const show = (contentWidth: number) => {
      const next = Math.max(narrowest, contentWidth);
      if (next === shown.current) return;
      shown.current = next;
      setMeasured(next);
    };
    if (measureFirst) {
      const measured = laidOutWidth(element);
      if (measured !== null) show(measured);
      else showFallback();
    }
    const observer = new ResizeObserver((entries) => {
      const latest = entries[entries.length - 1];
      if (!latest) return;
      if (measureFirst) show(latest.contentRect.width);
      else flushSync(() => show(latest.contentRect.width));
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref, measureFirst, fallback]);
  return width;
}
