import { useEffect, useState } from 'react';

/**
 * The value as it comes, except while it is `stepping` (a drag drawing one preview after another): then
 * the value it had when the steps last rested for `restMs`. Costly work that follows the value, such as
 * checking a whole plan, then runs once the pointer pauses and once the stepping ends, not on every step
 * while the pointer moves.
 */
export function useValueAtRest<T>(value: T, stepping: boolean, restMs: number): T {
  // State, not a ref: a render React throws away must not become what a drag holds.
  const [held, setHeld] = useState(() => value);
  if (!stepping && held !== value) setHeld(() => value);
  useEffect(() => {
    if (!stepping || held === value) return undefined;
    const timer = setTimeout(() => setHeld(() => value), restMs);
    return () => clearTimeout(timer);
  }, [value, stepping, restMs, held]);
  return stepping ? held : value;
}
