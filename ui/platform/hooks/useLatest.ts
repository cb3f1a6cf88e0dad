import { useCallback, useInsertionEffect, useRef, type RefObject } from 'react';

/**
 * A ref that holds the value of the latest committed render, so a long-lived listener calls the current
 * callback. Updated in an insertion effect, before any layout effect or event can read it, and never
 * during render, where a render React throws away would leave its value behind.
 */
export function useLatest<T>(value: T): RefObject<T> {
  const ref = useRef(value);
  useInsertionEffect(() => {
    ref.current = value;
  });
  return ref;
}

/**
 * A callback whose identity never changes but which always runs the latest closure, so that memoised
 * children do not redraw on every drag step just because a handler was created anew. For events and
 * effects only: calling it during render would run the previous render's closure.
 */
export function useStableCallback<Args extends unknown[], Result>(callback: (...args: Args) => Result): (...args: Args) => Result {
  const latest = useLatest(callback);
  return useCallback((...args: Args) => latest.current(...args), [latest]);
}
