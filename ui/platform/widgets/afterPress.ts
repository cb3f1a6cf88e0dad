/**
 * Work that must wait for the end of a press under way. A person's click on a save button first takes the
 * focus from the field being typed in; when leaving the field changes the page (a date field finishing a
 * two-digit year brings a preview or a summary above the button), the button moves between the press and
 * the release, and the click is lost. Such work waits for the click (or, without one, the release) and is
 * then rendered at once, so the click's own handler already sees the form it finished.
 *
 * @example
 *   onBlur={() => afterPress(() => report(finishedDate))}
 */
import { flushSync } from 'react-dom';

let pressing = false;

if (typeof document !== 'undefined') {
  document.addEventListener('pointerdown', () => (pressing = true), true);
  document.addEventListener('pointerup', () => setTimeout(() => (pressing = false)), true);
  document.addEventListener('pointercancel', () => (pressing = false), true);
}

/** Runs `work` now when no press is under way, else right before the press's click reaches the page. */
export function afterPress(work: () => void): void {
  if (!pressing) return work();
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    document.removeEventListener('click', run, true);
    flushSync(work);
  };
  document.addEventListener('click', run, true);
  // A release away from where the press began makes no click: the work then runs after the release.
  document.addEventListener('pointerup', () => setTimeout(run), { capture: true, once: true });
}
