/**
 * The sync when the page starts, once per page load (a remount in strict mode does not start a second):
 * only with a Garmin key and sync on start switched on; a full sync until one has completed.
 */
import { useEffect, useRef } from 'react';
import { commands } from '../../platform/commands';
import type { GarminSync } from './useGarminSync';

export function useStartupSync(runGarminSync: GarminSync['runGarminSync']): void {
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void (async () => {
      try {
        const status = await commands.garminStatus();
        if (!status.hasKey || !status.syncOnStart) return;
        const settings = await commands.getSettings();
        await runGarminSync(!settings.garmin_full_sync, true);
      } catch {
        // Outside the sync itself nothing at start-up is worth a banner.
      }
    })();
  }, [runGarminSync]);
}
