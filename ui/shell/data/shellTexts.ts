/**
 * The root's own texts that carry numbers: the sync and import results in the status banner and the
 * activity span under the heading. A count of one takes the singular ("1 activity", not "1 activities").
 *
 * @example
 *   syncStatusText({ fetched: 14, inserted: 2, updated: 0, stravaMerged: 0, totalInDb: 812, healthDays: 0, healthError: null, skipped: [] })
 *     === 'Garmin: 14 activities checked, 2 new, 0 updated. 812 in total.'
 */
import type { Activity } from '../../engine/activities/activity';
import type { ImportSummary, SyncSummary } from '../../engine/commands/commandTypes';
import { formatDate } from '../../engine/dates/dates';
import { countOf } from '../../engine/numbers/shown';
import { type LeftOut, leftOutCount, type RecordKind, recordKinds } from './usableData';

const counted = countOf;

export function syncStatusText(summary: SyncSummary): string {
  const { fetched, inserted, updated, stravaMerged, totalInDb, healthDays, healthError, skipped } = summary;
  let text = `Garmin: ${counted(fetched, 'activity', 'activities')} checked, ${inserted} new, ${updated} updated`;
  if (stravaMerged !== 0) {
    text += stravaMerged === 1 ? ', 1 Strava activity merged with its Garmin twin' : `, ${stravaMerged} Strava activities merged with their Garmin twin`;
  }
  // The first reason is named, so that a count that does not add up is never left unexplained.
  if (skipped.length > 0) text += `, ${skipped.length} left out (${skipped[0]}${skipped.length > 1 ? `; and ${skipped.length - 1} more` : ''})`;
  text += `. ${totalInDb} in total.`;
  if (healthDays !== 0) text += ` Health data: ${counted(healthDays, 'day', 'days')}.`;
  if (healthError) text += ` Health data could not be fetched: ${healthError}`;
  return text;
}

export function snapshotStatusText(summary: ImportSummary): string {
  const { read, inserted, updated, invalid, total_in_db } = summary;
  let text = `Imported ${counted(read, 'activity', 'activities')}: ${inserted} new, ${updated} updated`;
  if (invalid !== 0) text += `, ${counted(invalid, 'invalid line', 'invalid lines')} skipped`;
  return `${text}. ${total_in_db} in total.`;
}

const recordNouns: Readonly<Record<RecordKind, readonly [string, string]>> = {
  activity: ['activity', 'activities'],
  race: ['race', 'races'],
  goal: ['goal', 'goals'],
  block: ['training block', 'training blocks'],
  commute: ['commute setting', 'commute settings'],
  weekEdit: ['week edit', 'week edits'],
  test: ['fitness test', 'fitness tests'],
  healthDay: ['health day', 'health days'],
  ignoredFinding: ['ignored finding', 'ignored findings'],
};

/**
 * The status line of a load that left stored records out (unreadable, or dated outside the page's
 * calendar), naming each kind with its count: "1 race could not be read and is left out."
 */
export function leftOutText(leftOut: LeftOut): string {
  const parts = recordKinds.flatMap((kind) => {
    const n = leftOut[kind] ?? 0;
    return n > 0 ? [counted(n, ...recordNouns[kind])] : [];
  });
  const named = parts.length > 1 ? `${parts.slice(0, -1).join(', ')} and ${parts.at(-1)}` : (parts[0] ?? '');
  return `${named} could not be read and ${leftOutCount(leftOut) === 1 ? 'is' : 'are'} left out.`;
}

/** The muted line under "Where I stand"; the activities are ordered by start time. */
export function activitySpanText(activities: readonly Activity[]): string {
  if (activities.length === 0) return '';
  const first = activities[0].startLocal;
  const last = activities[activities.length - 1].startLocal;
  const span = `${counted(activities.length, 'activity', 'activities')} from ${formatDate(first)} to ${formatDate(last)}`;
  return activities.some((activity) => activity.source === 'garmin') ? `${span} · activity data: Garmin Connect` : span;
}
