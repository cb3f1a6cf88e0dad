import { useCallback, useState } from 'react';
import { flushSync } from 'react-dom';
import { useIdleWork } from './useIdleWork';

/**
 * Whether a view's parts below its first screen are drawn: not on the view's first frame, which so shows the
 * first screen without working out and rendering the rest, and from right after that frame. `showNow`
 * draws them at once, for a control pressed before then.
 *
 * @example
 *   const { shown } = useBelowFirstScreen();
 *   return <>{firstScreen}{shown && <Ledger />}</>;
 */
export function useBelowFirstScreen(): { shown: boolean; showNow: () => void } {
  const [shown, setShown] = useState(false);
  useIdleWork(useCallback(() => setShown(true), []));
  const showNow = useCallback(() => flushSync(() => setShown(true)), []);
  return { shown, showNow };
}
