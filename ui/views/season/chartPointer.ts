import type { PointerEvent as ReactPointerEvent } from 'react';

/** Keeps the pointer's moves on the pressed element; a pointer already gone is simply not captured. */
export function capturePointer(event: ReactPointerEvent<Element>): void {
  const target = event.currentTarget;
  if (typeof target.setPointerCapture !== 'function') return;
  try {
    target.setPointerCapture(event.pointerId);
  } catch {
    // The drag still follows the element's own events.
  }
}
