import { useEffect } from 'react';
import { useEscapeLayer } from '../../platform/hooks/useEscapeLayer';
import { useLatest } from '../../platform/hooks/useLatest';

export interface WeekKeyActions {
  previous: () => void;
  next: () => void;
  thisWeek: () => void;
  /** Escape: returns whether it had something to close. */
  escape: () => boolean;
}

function isTextTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ['INPUT', 'TEXTAREA'].includes(target.tagName);
}

/** A field whose own keys the arrows and letters are: a text field, or a list whose choice they change. */
function holdsKeys(target: EventTarget | null): boolean {
  return isTextTarget(target) || (target instanceof HTMLElement && target.tagName === 'SELECT');
}

/**
 * The view's keys on the window while it is shown; text fields, modified keys and handled events are left
 * alone, and so are a list's arrows and letters (its Escape, a closed list's, closes what the view shows).
 */
export function useWeekKeys(actions: WeekKeyActions): void {
  const latest = useLatest(actions);
  // Escape goes to the view only when no layer above it (a form, a calendar, a drag) is open.
  useEscapeLayer('view', true, (event) => !isTextTarget(event.target) && !event.ctrlKey && !event.metaKey && !event.altKey && latest.current.escape());
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.ctrlKey || event.metaKey || event.altKey || holdsKeys(event.target)) return;
      const act = latest.current;
      let handled = true;
      if (event.key === 'ArrowLeft') act.previous();
      else if (event.key === 'ArrowRight') act.next();
      else if (event.key === 't' || event.key === 'T') act.thisWeek();
      else handled = false;
      if (handled) event.preventDefault();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [latest]);
}
