/**
 * In one column (a narrow window) the main area scrolls by itself under the bar of views, and the keys that
 * scroll a page reach only the scroller around the focus: with the focus in the bar, or on nothing, they
 * would scroll nothing. `mainScrollTop` says where such a key takes the main area.
 *
 * @example
 *   mainScrollTop({ key: 'PageDown', shiftKey: false }, { top: 0, page: 800, end: 3000 }) === 700
 */
export interface MainScroll {
  /** The current scroll position. */
  top: number;
  /** The height shown. */
  page: number;
  /** The furthest position. */
  end: number;
}

const lineStep = 40;
// A page key leaves a line of what was shown in view, as browsers do.
const pageOverlap = 100;

/** The main area's new scroll position for the key, or null for a key that does not scroll. */
export function mainScrollTop(key: { key: string; shiftKey: boolean }, at: MainScroll): number | null {
  const page = Math.max(lineStep, at.page - pageOverlap);
  let to: number;
  switch (key.key) {
    case 'PageDown':
      to = at.top + page;
      break;
    case 'PageUp':
      to = at.top - page;
      break;
    case ' ':
      to = at.top + (key.shiftKey ? -page : page);
      break;
    case 'ArrowDown':
      to = at.top + lineStep;
      break;
    case 'ArrowUp':
      to = at.top - lineStep;
      break;
    case 'Home':
      to = 0;
      break;
    case 'End':
      to = at.end;
      break;
    default:
      return null;
  }
  return Math.min(at.end, Math.max(0, to));
}
