/**
 * The Garmin sync: the sync itself, a full reload, then the missing activity files in the background.
 * A quiet sync (the one at start-up) says nothing when there is no Garmin key; every other failure shows
 * "Garmin sync: {error}".
 */
import { useCallback, useState } from 'react';
import { errorText } from '../../platform/ipc';
import { commands } from '../../platform/commands';
import { syncStatusText } from '../data/shellTexts';
import { todayIso } from '../../platform/widgets/today';

export interface Banners {
  setStatus: (text: string) => void;
  setError: (text: string) => void;
}

export interface GarminSync {
  syncing: boolean;
  runGarminSync: (full: boolean, quiet?: boolean) => Promise<void>;
}

/** Activity files fetched after each sync. */
const filesPerSync = 25;

export function useGarminSync(reloadAll: () => Promise<void>, { setStatus, setError }: Banners): GarminSync {
  const [syncing, setSyncing] = useState(false);

  const runGarminSync = useCallback(
    async (full: boolean, quiet = false) => {
      setSyncing(true);
      // What an earlier sync or import said is no longer the news: a failure of this one must not read
      // beside a success of the last.
      setStatus('');
      setError('');
      try {
        setStatus(syncStatusText(await commands.garminSync(full, todayIso())));
        await reloadAll();
        await commands.garminFetchFiles(todayIso(), filesPerSync).catch(() => undefined);
      } catch (error) {
        const text = errorText(error);
        if (!quiet || !text.includes('No Garmin key')) setError(`Garmin sync: ${text}`);
      } finally {
        setSyncing(false);
      }
    },
    [reloadAll, setStatus, setError],
  );

  return { syncing, runGarminSync };
}
