/**
 * Keeping what did not change the same object, so that what shows it stays as drawn: what keeps ten years
 * of plan and findings fast. One equality for each kind of record, one way to keep.
 */
import { useState } from 'react';
import type { Finding } from '../../engine/checks/finding';

/** Two findings are the same when everything they say is: an id whose text or severity changed is new. */
export function sameFinding(a: Finding, b: Finding): boolean {
  return a === b || JSON.stringify(a) === JSON.stringify(b);
}

/** `previous` itself while `next` holds the same members in the same order, else `next`. */
export function keepList<L extends readonly unknown[]>(previous: L, next: L, same: (a: L[number], b: L[number]) => boolean = Object.is): L {
  return previous.length === next.length && next.every((item, i) => same(previous[i], item)) ? previous : next;
}

/** `next`, with each finding equal to one of `previous` by id replaced by that one; `previous` itself when all are. */
export function keepFindings(previous: readonly Finding[], next: readonly Finding[]): readonly Finding[] {
  const before = new Map(previous.map((finding) => [finding.id, finding]));
  const kept = next.map((finding) => {
    const old = before.get(finding.id);
    return old && sameFinding(old, finding) ? old : finding;
  });
  return keepList(previous, kept);
}

/** `next`, with each entry whose list is the same as in `previous` keeping that list. */
export function keepListsByKey<K, L extends readonly unknown[]>(previous: ReadonlyMap<K, L>, next: Map<K, L>, same: (a: L[number], b: L[number]) => boolean): Map<K, L> {
  for (const [key, list] of next) {
    const old = previous.get(key);
    if (old) next.set(key, keepList(old, list, same));
  }
  return next;
}

/** `compute` remembered for each key it was asked for: the same answer object every time. */
export function cachedByKey<K, V>(compute: (key: K) => V): (key: K) => V {
  const answers = new Map<K, V>();
  return (key) => {
    if (!answers.has(key)) answers.set(key, compute(key));
    return answers.get(key) as V;
  };
}

/** Like cachedByKey for object keys, which the cache does not keep alive. */
export function cachedByObject<K extends object, V>(compute: (key: K) => V): (key: K) => V {
  const answers = new WeakMap<K, V>();
  return (key) => {
    if (!answers.has(key)) answers.set(key, compute(key));
    return answers.get(key) as V;
  };
}

export interface IdentityCache<T> {
  /** `next` passed through the cache's keep with what it returned last, which it then remembers. */
  keep(next: T): T;
}

export function identityCache<T>(keep: (previous: T, next: T) => T, initial: T): IdentityCache<T> {
  let last = initial;
  return {
    keep(next) {
      last = keep(last, next);
      return last;
    },
  };
}

/**
 * A component's identity cache. It lives as long as the component, outside render: a render React
 * throws away can only leave an equal value behind, which keeping treats as the same.
 */
export function useIdentityCache<T>(keep: (previous: T, next: T) => T, initial: T): IdentityCache<T> {
  const [cache] = useState(() => identityCache(keep, initial));
  return cache;
}
