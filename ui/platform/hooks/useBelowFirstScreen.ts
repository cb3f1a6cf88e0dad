import { startTransition, useCallback, useState } from 'react';
import { flushSync } from 'react-dom';
import { useIdleWork } from './useIdleWork';

/**
 * How many of a view's parts below its first screen are drawn: none on the view's first frame, which so
 * shows the first screen without working out and rendering the rest, then one more after each frame, each
 * as a transition. Drawn in one go, they held the page's thread for 100–220 ms right after its first
 * screen, the moment a person starts to click: the render alone can be cut short by a press, but the
 * commit and the layout of every part cannot. `showNow` draws them all at once, for a control pressed
 * before then.
 *
 * @example
 *   const { drawn } = useBelowFirstScreen(2);
 *   return <>{firstScreen}{drawn > 0 && <Ledger />}{drawn > 1 && <Notes />}</>;
 */
export function useBelowFirstScreen(parts: number): { drawn: number; showNow: () => void } {
  const [drawn, setDrawn] = useState(0);
  useIdleWork(
    useCallback(() => {
      if (drawn < parts) startTransition(() => setDrawn((count) => Math.max(count, drawn + 1)));
    }, [drawn, parts]),
  );
  const showNow = useCallback(() => flushSync(() => setDrawn(parts)), [parts]);
  return { drawn, showNow };
}
