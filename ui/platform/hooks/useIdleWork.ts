/**
 * Works out a value the page will want soon but does not show yet, once the page is idle after the frame
 * on screen, so that the view that first reads it finds it made. `work` is a value made once and kept
 * (as `once` makes them); a new one is worked out again.
 *
 * @example
 *   useIdleWork(derived.actualWeeks);
 */
import { useEffect } from 'react';

export function useIdleWork(work: () => unknown): void {
  useEffect(() => {
    let timer: number | undefined;
    const frame = requestAnimationFrame(() => {
      timer = window.setTimeout(work);
    });
    return () => {
      cancelAnimationFrame(frame);
      window.clearTimeout(timer);
    };
  }, [work]);
}
