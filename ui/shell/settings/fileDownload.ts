/**
 * Downloading the missing activity files from Garmin in batches of 25, showing the count after each
 * batch. The loop ends when nothing is missing, when a batch brought nothing (neither a file nor a file
 * marked unavailable), when Garmin asks to slow down, or after the batch running when the user asked to
 * stop. A failing command ends it with its own text.
 *
 * @example
 *   const message = await downloadActivityFiles(commands, { today: todayIso, onStatus: show, stopRequested: () => stop });
 */
import type { Commands } from '../../engine/commands/commands';
import type { FilesStatus } from '../../engine/commands/commandTypes';
import { errorText } from '../../platform/ipc';
import { downloadFailureText, rateLimitedText } from './garminTexts';

export const filesPerBatch = 25;

export interface DownloadHooks {
  /** Read at each call, so a download that runs past midnight asks for the new day. */
  today: () => string;
  onStatus: (status: FilesStatus) => void;
  stopRequested: () => boolean;
}

export type DownloadCommands = Pick<Commands, 'garminFetchFiles' | 'garminFilesStatus'>;

/** The card's message once the loop has ended: empty when all went well. */
export async function downloadActivityFiles(commands: DownloadCommands, hooks: DownloadHooks): Promise<string> {
  // A file that failed is still missing, so the next batch tries it again: each file counts once, with
  // its latest reason ("garmin:330: HTTP 500" is keyed by "garmin:330").
  const failures = new Map<string, string>();
  let message = '';
  try {
    for (;;) {
      const batch = await commands.garminFetchFiles(hooks.today(), filesPerBatch);
      for (const failure of batch.failed) failures.set(failedFileId(failure), failure);
      hooks.onStatus(await commands.garminFilesStatus(hooks.today()));
      if (batch.rateLimited) {
        message = rateLimitedText;
        break;
      }
      if (batch.remaining === 0 || batch.downloaded + batch.unavailable === 0 || hooks.stopRequested()) break;
    }
  } catch (error) {
    // The command's own text says more than a count of the files that failed before it.
    return errorText(error);
  }
  return failures.size > 0 ? downloadFailureText([...failures.values()]) : message;
}

function failedFileId(failure: string): string {
  const end = failure.indexOf(': ');
  return end < 0 ? failure : failure.slice(0, end);
}
