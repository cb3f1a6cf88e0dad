/**
 * The top bar's "Sync Garmin": without a Garmin key it leads to Settings with a hint instead.
 */
import { useCallback } from 'react';
import { errorText } from '../../platform/ipc';
import { commands } from '../../platform/commands';
import type { Banners, GarminSync } from './useGarminSync';

export function useTopBarSync(runGarminSync: GarminSync['runGarminSync'], showSettings: () => void, banners: Banners) {
  const { setStatus, setError } = banners;
  return useCallback(async () => {
    let hasKey: boolean;
    try {
      hasKey = (await commands.garminStatus()).hasKey;
    } catch (error) {
      setError(`Garmin sync: ${errorText(error)}`);
      return;
    }
    if (hasKey) {
      await runGarminSync(false, false);
      return;
    }
    showSettings();
    setStatus('Add your Garmin personal API key to sync your activities.');
  }, [runGarminSync, showSettings, setStatus, setError]);
}
