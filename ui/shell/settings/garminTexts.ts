/**
 * The Garmin card's lines that carry values: the key and sync status, the activity-file count and the
 * download's failure summary.
 *
 * @example
 *   garminStatusText({ hasKey: true, keySource: 'settings', lastSync: '2026-03-02T18:30:00', syncOnStart: true })
 *     === 'Key saved (settings). Last sync: 2 Mar 2026.'
 *   downloadButtonText({ have: 10, total: 62, unavailable: 0 }) === 'Download 52 files'
 */
import type { FilesStatus, GarminStatus } from '../../engine/commands/commandTypes';
import { formatDate } from '../../engine/dates/dates';
import { countOf } from '../../engine/numbers/shown';

export function garminStatusText(status: GarminStatus): string {
  if (!status.hasKey) return 'No key yet.';
  const sync = status.lastSync ? `Last sync: ${formatDate(status.lastSync)}.` : 'Not synced yet.';
  return `Key saved (${status.keySource ?? 'settings'}). ${sync}`;
}

export const filesComplete = (status: FilesStatus) => status.have >= status.total;

export function downloadButtonText({ have, total }: FilesStatus): string {
  const missing = total - have;
  return `Download ${countOf(missing, 'file')}`;
}

export function filesCountText({ have, total }: FilesStatus): string {
  return ` (last 24 months of runs and rides, for heart-rate and pace detail): ${have} of ${total}`;
}

export const rateLimitedText = 'Garmin asked Paceloom to slow down. The download stopped; continue later.';

export function downloadFailureText(failures: readonly string[]): string {
  return `${failures.length} file(s) could not be downloaded (e.g. ${failures[0]}).`;
}
