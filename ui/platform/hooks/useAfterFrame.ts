/**
 * Work that follows a key or a step once the frame showing it is painted, so that the frame does not wait
 * for it: run in a task queued from the next animation frame, as a transition that a new key may cut short.
 * Only the latest work asked for runs; what still waits is dropped when newer work comes or the component
 * goes.
 *
 * @example
 *   const later = useAfterFrame();
 *   onChange={(text) => { setText(text); later.schedule(() => setPreview(text)); }}
 */
import { startTransition, useEffect, useState } from 'react';

export interface AfterFrame {
  schedule: (work: () => void) => void;
  /** Drops the work still waiting, if any. */
  cancel: () => void;
}

function afterFrameScheduler(): AfterFrame {
  let frame: number | undefined;
  let timer: number | undefined;
  const cancel = () => {
    if (frame !== undefined) cancelAnimationFrame(frame);
    window.clearTimeout(timer);
    frame = undefined;
    timer = undefined;
  };
  const schedule = (work: () => void) => {
    cancel();
    frame = requestAnimationFrame(() => {
      frame = undefined;
      timer = window.setTimeout(() => {
        timer = undefined;
        startTransition(work);
      });
    });
  };
  return { schedule, cancel };
}

export function useAfterFrame(): AfterFrame {
  const [after] = useState(afterFrameScheduler);
  useEffect(() => after.cancel, [after]);
  return after;
}

/**
 * The value as of the last frame painted after it changed: what follows it is drawn after that frame. A
 * value `atOnce` accepts (an end, as a rule) is taken in the same render, and drops a change still waiting.
 */
export function useValueAfterFrame<T>(value: T, atOnce: (value: T) => boolean = () => false): T {
  const [settled, setSettled] = useState(() => value);
  const after = useAfterFrame();
  const taken = atOnce(value);
  if (taken && !Object.is(settled, value)) setSettled(() => value);
  useEffect(() => {
    if (Object.is(settled, value)) after.cancel();
    else after.schedule(() => setSettled(() => value));
  }, [after, settled, value]);
  return taken ? value : settled;
}
