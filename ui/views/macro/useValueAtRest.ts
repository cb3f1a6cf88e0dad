import { useEffect, useLayoutEffect, useReducer, useRef } from 'react';

/**
 * The value as it comes, except while it is `stepping` (a drag drawing one preview after another): then
 * the value it had when the steps last rested for `restMs`. Costly work that follows the value, such as
 * checking a whole plan, then runs once the pointer pauses and once the stepping ends, not on every step
 * while the pointer moves.
 */
export function useValueAtRest<T>(value: T, stepping: boolean, restMs: number): T {
  const held = useRef(value);
  const [, rested] = useReducer((count: number) => count + 1, 0);
  // Kept from committed renders only: a render React throws away must not become what a drag holds.
  useLayoutEffect(() => {
    if (!stepping) held.current = value;
  }, [value, stepping]);
  useEffect(() => {
    if (!stepping || held.current === value) return undefined;
    const timer = setTimeout(() => {
      held.current = value;
      rested();
    }, restMs);
    return () => clearTimeout(timer);
  }, [value, stepping, restMs]);
  return stepping ? held.current : value;
}
