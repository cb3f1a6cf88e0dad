/**
 * Keeping what did not change the same object, so that what is memoised on it is not worked out again and
 * what shows it stays as drawn: what keeps ten years of activities, plan and findings fast. A keep takes
 * last time's value and this time's, and hands back last time's wherever the two are equal; a cache hands
 * back the same answer object for the same question.
 *
 * @example
 *   keepList(previous, [...previous]) === previous
 *   keepEqual(settings, { ...settings }) === settings
 */
import type { Activity } from '../activities/activity';
import type { Finding } from '../checks/finding';

// ---- keeps ----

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

// A map or a set reads as its entries: as JSON text itself, every one would be "{}".
const jsonText = (value: unknown) => JSON.stringify(value instanceof Map || value instanceof Set ? [...value] : value);

/** `previous` itself while `next` reads the same as JSON text, else `next`. */
export function keepEqual<T>(previous: T, next: T): T {
  return jsonText(previous) === jsonText(next) ? previous : next;
}

/**
 * `next`, with each activity equal to one of `previous` by id replaced by that one; `previous` itself when
 * all are and in the same order. An activity that did not change keeps its object even when others did.
 */
export function keepActivities(previous: Activity[] | null, next: Activity[] | null): Activity[] | null {
  if (previous === null || next === null) return next;
  const byId = new Map(previous.map((activity) => [activity.id, activity]));
  let changed = previous.length !== next.length;
  const kept = next.map((activity, index) => {
    const old = byId.get(activity.id);
    if (old === undefined || !sameActivity(old, activity)) {
      changed = true;
      return activity;
    }
    if (previous[index] !== old) changed = true;
    return old;
  });
  return changed ? kept : previous;
}

// Activities hold plain values and one list of numbers; comparing field by field is far cheaper than a
// JSON text of every one of them.
function sameActivity(a: Activity, b: Activity): boolean {
  const keys = Object.keys(a) as Array<keyof Activity>;
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => {
    const x = a[key];
    const y = b[key];
    if (Array.isArray(x) && Array.isArray(y)) return x.length === y.length && x.every((value, at) => value === y[at]);
    return x === y;
  });
}

// ---- caches ----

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
