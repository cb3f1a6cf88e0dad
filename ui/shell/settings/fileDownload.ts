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
  const failures: string[] = [];
  let message = '';
  try {
    for (;;) {
      const batch = await commands.garminFetchFiles(hooks.today(), filesPerBatch);
      failures.push(...batch.failed);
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
  return failures.length > 0 ? downloadFailureText(failures) : message;
}
