/**
 * The import card's own lines: the one-sentence result of an import and the progress while it runs.
 * A count of one takes the singular ("1 activity read"), as the root's banners do.
 *
 * @example
 *   importSummaryText({ read: 3, inserted: 3, updated: 0, duplicates: 0, files: 3, errors: [], totalInDb: 40, skipped: 0 })
 *     === '3 activities read: 3 new, 0 updated; 3 activity files kept for analysis. 40 activities in total.'
 *   importProgressText({ done: 20, total: 57 }) === 'Importing 20 / 57'
 */
import type { ImportProgress, ImportResult } from '../../engine/import/pipelines';
import { countOf } from '../../engine/numbers/shown';

const counted = countOf;

export function importSummaryText(result: ImportResult): string {
  const { read, inserted, updated, duplicates, skipped, files, totalInDb, errors } = result;
  let text = `${counted(read, 'activity', 'activities')} read: ${inserted} new, ${updated} updated`;
  if (duplicates !== 0) text += `, ${duplicates} already there (e.g. from Garmin)`;
  if (skipped !== 0) text += `, ${skipped} unreadable`;
  text += `; ${counted(files, 'activity file', 'activity files')} kept for analysis.`;
  text += ` ${counted(totalInDb, 'activity', 'activities')} in total.`;
  // The card lists every one of them below the sentence.
  if (errors.length > 0) text += " Some files couldn't be read:";
  return text;
}

export function importProgressText({ done, total }: ImportProgress): string {
  return total === 0 ? 'Importing…' : `Importing ${done} / ${total}`;
}
