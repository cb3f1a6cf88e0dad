/**
 * A full reload mostly reads back what the page already holds. Every value that came back unchanged keeps
 * the identity it had, so the derived state memoised on it (training state, heart-rate profile, week maps,
 * the metrics pass) is not worked out again over ten years of activities; an activity that did not change
 * keeps its object even when others did.
 *
 * @example
 *   keepUnchanged(shown, loaded).activities === shown.activities // when no activity changed
 */
import { keepActivities, keepEqual } from '../../engine/identity/keepIdentity';
import type { AppData } from './appData';

export function keepUnchanged(previous: AppData, loaded: AppData): AppData {
  return {
    activities: keepActivities(previous.activities, loaded.activities),
    settings: keepEqual(previous.settings, loaded.settings),
    plan: keepEqual(previous.plan, loaded.plan),
    weekEdits: keepEqual(previous.weekEdits, loaded.weekEdits),
    tests: keepEqual(previous.tests, loaded.tests),
    ignored: keepEqual(previous.ignored, loaded.ignored),
    health: keepEqual(previous.health, loaded.health),
    storedMetrics: keepEqual(previous.storedMetrics, loaded.storedMetrics),
  };
}
