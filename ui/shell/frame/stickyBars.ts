/**
 * What sticks at the top of the main area (a failed write's banner, the section bar of "Where I stand") stays
 * over the content scrolling beneath it, and the browser brings a focused control only just into view, so
 * a control reached upwards lands under those bars. `scrollClearOfBars` says how far to scroll it out.
 *
 * @example
 *   scrollClearOfBars({ top: 20, bottom: 45, left: 0, right: 80 }, [{ top: 0, bottom: 39, left: 0, right: 900 }]) === -27
 */
export interface Box {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

// The focus ring is drawn 3 px outside the box (styles.css); the box is scrolled to a little below that.
const focusRing = 3;
const clearance = 8;

/**
 * How far to scroll (negative: the content moves down) so that the focused box and its ring start below the
 * bars that stick above it, or 0 when none covers them. The bars are the ones that stick before the box in
 * the page, so they lie above it once it has scrolled beneath them; a bar beside it covers nothing. A box
 * that ends above the stuck bars is out of view altogether, not under them: a focus taken without scrolling
 * leaves it there.
 */
export function scrollClearOfBars(focused: Box, bars: readonly Box[]): number {
  const over = bars.filter((bar) => bar.bottom > bar.top && bar.left < focused.right && bar.right > focused.left);
  if (over.length === 0) return 0;
  const barsTop = Math.min(...over.map((bar) => bar.top));
  const barsBottom = Math.max(...over.map((bar) => bar.bottom));
  if (focused.top - focusRing >= barsBottom || focused.bottom <= barsTop) return 0;
  return focused.top - barsBottom - clearance;
}
