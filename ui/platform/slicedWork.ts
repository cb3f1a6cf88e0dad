/**
 * Long work on the page's one thread, a part at a time: each part runs until its time budget is spent, and
 * then the page has its thread back (a key, a press, a frame) before the next part starts. Ten years of
 * activities, and far more, arrive in one answer; worked out in one go they froze the window for seconds.
 * The page's own `setImmediate` (pageImmediate) queues the next part, where there is one: a timer's
 * delay grows once timers are nested.
 *
 * @example
 *   const activities = await slicedMap()(rows, activityBuilder());
 *   await yieldToPage();
 */
import type { MapItems } from '../engine/activities/mapItems';

export interface Slicing {
  now: () => number;
  /** Resolves in a later task, once what the page had queued meanwhile has run. */
  yieldToPage: () => Promise<void>;
  /** How long one part may hold the thread. */
  budgetMs: number;
}

type WithImmediate = typeof globalThis & { setImmediate?: (callback: () => void) => void };

export function yieldToPage(): Promise<void> {
  const { setImmediate } = globalThis as WithImmediate;
  return new Promise((resolve) => (typeof setImmediate === 'function' ? setImmediate(resolve) : setTimeout(resolve)));
}

/** A part is short enough that a key typed meanwhile is answered within a frame or two. */
export const pageSlicing: Slicing = { now: () => performance.now(), yieldToPage, budgetMs: 12 };

/** Maps the items in order, in parts of at most about the budget each, each part in a task of its own. */
export function slicedMap({ now, yieldToPage: yieldNow, budgetMs }: Slicing = pageSlicing): MapItems {
  return async <T, R>(items: readonly T[], map: (item: T) => R): Promise<R[]> => {
    const mapped: R[] = new Array<R>(items.length);
    await yieldNow();
    let partStart = now();
    for (let index = 0; index < items.length; index++) {
      mapped[index] = map(items[index]);
      if (index + 1 < items.length && now() - partStart >= budgetMs) {
        await yieldNow();
        partStart = now();
      }
    }
    return mapped;
  };
}
