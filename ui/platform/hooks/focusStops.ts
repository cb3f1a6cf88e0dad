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

/**
 * For a press that takes its own control away with its row (a removed step, a fixed finding): the `selector`
 * control now at the pressed one's place in `root`, else the last one before it. The place is taken as the
 * press happens; the answered target is asked once the row has gone.
 */
export function samePlaceAfterRemoval(root: HTMLElement | null | undefined, selector: string, pressed: Element | null): () => HTMLElement | null {
  const place = root ? [...root.querySelectorAll(selector)].indexOf(pressed as Element) : -1;
  return () => {
    if (!root || place < 0) return null;
    const now = root.querySelectorAll<HTMLElement>(selector);
    return now[Math.min(place, now.length - 1)] ?? null;
  };
}

/** Whether `element` has the focus from the keyboard (not from a pointer press). */
export function focusedFromKeyboard(element: Element): boolean {
  try {
    return element.matches(':focus-visible');
  } catch {
    return false;
  }
}
