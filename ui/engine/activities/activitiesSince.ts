/**
 * The activities that start on or after a day (and before another), in their own order, for the readings that look back a few
 * weeks or months over years of history. A list in start order, as the store answers it, is cut where the
 * day begins (its order is checked once per list); any other list is filtered whole.
 *
 * @example
 *   activitiesSince(tenYears, '2026-01-05') // the runs and rides since 5 Jan 2026, without reading the years before
 *   activitiesSince(tenYears, '2026-01-05', '2026-01-12') // that week's
 */
import type { Activity } from './activity';

// Lists are never changed in place (a reload hands a new one), so each is checked once.
const inStartOrder = new WeakMap<readonly Activity[], boolean>();

function isInStartOrder(activities: readonly Activity[]): boolean {
  let sorted = inStartOrder.get(activities);
  if (sorted === undefined) {
    sorted = activities.every((activity, index) => index === 0 || activities[index - 1].startLocal <= activity.startLocal);
    inStartOrder.set(activities, sorted);
  }
  return sorted;
}

/**
 * `from` and `until` are dates (YYYY-MM-DD) or date-times; an activity counts when its start is not before
 * `from` and, with `until`, before `until`.
 */
export function activitiesSince(activities: readonly Activity[], from: string, until?: string): readonly Activity[] {
  if (!isInStartOrder(activities)) {
    return activities.filter((activity) => activity.startLocal >= from && (until === undefined || activity.startLocal < until));
  }
  const low = firstStartingAt(activities, from);
  const high = until === undefined ? activities.length : firstStartingAt(activities, until);
  return low === 0 && high === activities.length ? activities : activities.slice(low, Math.max(low, high));
}

/** The index of the first activity of a list in start order that starts at `from` or later. */
function firstStartingAt(activities: readonly Activity[], from: string): number {
  let low = 0;
  let high = activities.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (activities[middle].startLocal < from) low = middle + 1;
    else high = middle;
  }
  return low;
}
