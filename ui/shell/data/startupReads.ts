/**
 * The reads of the full reload that need nothing of one another: the page's document asks for them as it
 * starts (askEarly), so that the core answers them while the app's code is still being read, and the app's
 * first full reload takes those answers instead of asking again once its first frame is committed.
 *
 * @example
 *   for (const [command, args] of startupReads(todayIso())) askEarly(command, args);
 */
import { addDays } from '../../engine/dates/dates';

/** Health days are read this far back. */
const healthDays = 731;

/** The first day of the health days a full reload reads. */
export function healthFrom(today: string): string {
  return addDays(today, -healthDays);
}

/** Each read as the full reload sends it: the command and its arguments. */
export function startupReads(today: string): [command: string, args: Record<string, unknown>][] {
  return [
    ['get_settings', {}],
    ['get_plan', {}],
    ['list_week_edits', {}],
    ['list_fitness_tests', {}],
    ['list_ignored_findings', {}],
    ['list_health', { from: healthFrom(today) }],
    ['list_activities', {}],
    ['list_activity_metrics', {}],
    // The metrics cache's first pass, which starts once the activities are drawn.
    ['list_activity_file_ids', {}],
  ];
}
