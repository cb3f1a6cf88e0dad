/**
 * The activities that start on or after a day, in their own order, for the readings that look back a few
 * weeks or months over years of history. A list in start order, as the store answers it, is cut where the
 * day begins (its order is checked once per list); any other list is filtered whole.
 *
 * @example
 *   activitiesSince(tenYears, '2026-01-05') // the runs and rides since 5 Jan 2026, without reading the years before
 */
import type { Activity } from './activity';

const inStartOrder = new WeakMap<readonly Activity[], boolean>();

function isInStartOrder(activities: readonly Activity[]): boolean {
  let sorted = inStartOrder.get(activities);
  if (sorted === undefined) {
    sorted = activities.every((activity, index) => index === 0 || activities[index - 1].startLocal <= activity.startLocal);
    inStartOrder.set(activities, sorted);
  }
  return sorted;
}

/** `from` is a date (YYYY-MM-DD) or a date-time; an activity counts when its start is not before it. */
export function activitiesSince(activities: readonly Activity[], from: string): readonly Activity[] {
  if (!isInStartOrder(activities)) return activities.filter((activity) => activity.startLocal >= from);
  let low = 0;
  let high = activities.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (activities[middle].startLocal < from) low = middle + 1;
    else high = middle;
  }
  return low === 0 ? activities : activities.slice(low);
}
