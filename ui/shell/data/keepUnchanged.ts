/**
 * A full reload mostly reads back what the page already holds. Every value that came back unchanged keeps
 * the identity it had, so the derived state memoised on it (training state, heart-rate profile, week maps,
 * the metrics pass) is not worked out again over ten years of activities; an activity that did not change
 * keeps its object even when others did.
 *
 * @example
 *   keepUnchanged(shown, loaded).activities === shown.activities // when no activity changed
 */
import type { Activity } from '../../engine/activities/activity';
import type { AppData } from './appData';

export function keepUnchanged(previous: AppData, loaded: AppData): AppData {
  return {
    activities: keptActivities(previous.activities, loaded.activities),
    settings: keptValue(previous.settings, loaded.settings),
    plan: keptValue(previous.plan, loaded.plan),
    weekEdits: sameJson([...previous.weekEdits], [...loaded.weekEdits]) ? previous.weekEdits : loaded.weekEdits,
    tests: keptValue(previous.tests, loaded.tests),
    ignored: sameJson([...previous.ignored], [...loaded.ignored]) ? previous.ignored : loaded.ignored,
    health: keptValue(previous.health, loaded.health),
    generation: loaded.generation,
    storedMetrics: keptMetrics(previous.storedMetrics, loaded.storedMetrics),
  };
}

function keptMetrics(previous: AppData['storedMetrics'], loaded: AppData['storedMetrics']): AppData['storedMetrics'] {
  return previous && loaded && sameJson([...previous], [...loaded]) ? previous : loaded;
}

function sameJson(a: unknown, b: unknown): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

function keptValue<T>(previous: T, loaded: T): T {
  return sameJson(previous, loaded) ? previous : loaded;
}

function keptActivities(previous: Activity[] | null, loaded: Activity[] | null): Activity[] | null {
  if (previous === null || loaded === null) return loaded;
  const byId = new Map(previous.map((activity) => [activity.id, activity]));
  let changed = previous.length !== loaded.length;
  const kept = loaded.map((activity, index) => {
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
