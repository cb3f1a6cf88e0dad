import { useCallback, useEffect, useRef } from 'react';

/** What an answer is once a newer request was made or the component is gone. */
export const staleAnswer: unique symbol = Symbol('stale answer');

/**
 * Wraps a component's requests of one kind so that only the newest one's answer (or error) counts: an
 * answer to an older request, or one that arrives after unmount, comes back as `staleAnswer` and must be
 * dropped, so it can never overwrite what a newer answer showed.
 */
export function useNewestAnswer(): <T>(request: Promise<T>) => Promise<T | typeof staleAnswer> {
  const newest = useRef(0);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  return useCallback(async <T,>(request: Promise<T>) => {
    const id = ++newest.current;
    const fresh = () => mounted.current && id === newest.current;
    try {
      const answer = await request;
      return fresh() ? answer : staleAnswer;
    } catch (error) {
      if (fresh()) throw error;
      return staleAnswer;
    }
  }, []);
}
