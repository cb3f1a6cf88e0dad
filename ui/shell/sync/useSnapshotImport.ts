/**
 * Importing a Strava snapshot (a JSON Lines file of activity rows) chosen in the file dialog, then
 * reloading everything. Cancelling the dialog ends it silently.
 */
import { useCallback } from 'react';
import { errorText } from '../../platform/ipc';
import { commands } from '../../platform/commands';
import { shellServices } from '../../platform/services';
import { snapshotStatusText } from '../data/shellTexts';
import type { Banners } from './useGarminSync';

export function useSnapshotImport(reloadAll: () => Promise<void>, { setStatus, setError }: Banners) {
  return useCallback(async () => {
    setError('');
    try {
      const path = await shellServices.openDialog({
        title: 'Import Strava snapshot',
        multiple: false,
        filters: [{ name: 'Strava snapshot (JSON Lines)', extensions: ['jsonl'] }],
      });
      if (typeof path !== 'string') return;
      // The last import's summary is not this file's: beside a failure it would read as a part that worked.
      setStatus('');
      setStatus(snapshotStatusText(await commands.importStravaSnapshot(path)));
    } catch (error) {
      setError(errorText(error));
      return;
    }
    await reloadAll();
  }, [reloadAll, setStatus, setError]);
}
