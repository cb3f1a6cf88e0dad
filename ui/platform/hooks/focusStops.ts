const fields = 'input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled])';
const controls = 'button:not([disabled]), a[href], [tabindex]:not([tabindex="-1"])';

/** The first place a keyboard user lands in `root`: its first field, else its first control. */
export function firstStop(root: HTMLElement | null | undefined): HTMLElement | null {
  if (!root) return null;
  return root.querySelector<HTMLElement>(fields) ?? root.querySelector<HTMLElement>(controls);
}

const stops = `${fields}, ${controls}`;

/** The first stop in `root` that comes after `anchor` (and outside it) in the page's order. */
export function stopAfter(root: HTMLElement | null | undefined, anchor: Element | null | undefined): HTMLElement | null {
  if (!root || !anchor) return null;
  for (const stop of root.querySelectorAll<HTMLElement>(stops)) {
    if (anchor.compareDocumentPosition(stop) & Node.DOCUMENT_POSITION_FOLLOWING && !anchor.contains(stop)) return stop;
  }
  return null;
}
