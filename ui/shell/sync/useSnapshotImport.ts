/**
 * Importing a Strava snapshot (a JSON Lines file of activity rows) chosen in the file dialog, then
 * reloading everything. Cancelling the dialog ends it silently.
 */
import { useCallback } from 'react';
import { errorText } from '../../platform/ipc';
import { commands } from '../../platform/commands';
import { shellServices } from '../../platform/services';
import { useSingleRun } from '../../platform/hooks/useSingleRun';
import { snapshotStatusText } from '../data/shellTexts';
import type { Banners } from './useGarminSync';

export function useSnapshotImport(reloadAll: () => Promise<void>, { setStatus, setError }: Banners) {
  // One dialog and import at a time: a second press before the dialog shows opens no other. The reload
  // that follows an import holds back no new one.
  const { run } = useSingleRun();
  return useCallback(async () => {
    let imported = false;
    await run(async () => {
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
        imported = true;
      } catch (error) {
        setError(errorText(error));
      }
    });
    if (imported) await reloadAll();
  }, [run, reloadAll, setStatus, setError]);
}
