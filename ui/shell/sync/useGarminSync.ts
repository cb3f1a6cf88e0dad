/**
 * The Garmin sync: the sync itself, a full reload, then the missing activity files in the background.
 * A quiet sync (the one at start-up) says nothing when there is no Garmin key; every other failure shows
 * "Garmin sync: {error}".
 */
import { type Dispatch, type SetStateAction, useCallback, useRef, useState } from 'react';
import { errorText } from '../../platform/ipc';
import { commands } from '../../platform/commands';
import { syncStatusText } from '../data/shellTexts';
import { todayIso } from '../../platform/widgets/today';

export interface Banners {
  setStatus: Dispatch<SetStateAction<string>>;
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
  const lastSummary = useRef<string | null>(null);

  const runGarminSync = useCallback(
    async (full: boolean, quiet = false) => {
      setSyncing(true);
      // The last sync's summary is no longer the news: a failure of this one must not read beside it. Any
      // other status (records a load left out, an import's summary) stays.
      setStatus((shown) => (shown === lastSummary.current ? '' : shown));
      setError('');
      try {
        const summary = syncStatusText(await commands.garminSync(full, todayIso()));
        lastSummary.current = summary;
        setStatus(summary);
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
