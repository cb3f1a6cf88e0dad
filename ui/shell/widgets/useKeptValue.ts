import { useState } from 'react';

/**
 * `next`, passed through `keep` with what this hook returned before, so that the parts that did not
 * change stay the same objects and what shows them stays as drawn. Held in state, not a ref: a render
 * React throws away never becomes what the next one keeps from.
 */
export function useKeptValue<T>(next: T, keep: (previous: T, next: T) => T): T {
  const [kept, setKept] = useState(() => ({ from: next, value: next }));
  if (kept.from === next) return kept.value;
  const value = keep(kept.value, next);
  setKept({ from: next, value });
  return value;
}
