import { useCallback, useRef } from 'react';

/**
 * A callback whose identity never changes but which always runs the latest closure, so that the view's
 * memoised cards do not redraw on every drag step just because a handler was created anew.
 */
export function useStableCallback<Args extends unknown[], Result>(callback: (...args: Args) => Result): (...args: Args) => Result {
  const latest = useRef(callback);
  latest.current = callback;
  return useCallback((...args: Args) => latest.current(...args), []);
}
