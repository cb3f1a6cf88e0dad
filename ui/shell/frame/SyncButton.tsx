import { useRef } from 'react';
import { LoadingMark } from '../../methods/LoadingMark';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';

export interface SyncButtonProps {
  /** Whether a Garmin sync has ever run (setting `garmin_last_sync`). */
  hasSynced: boolean;
  syncing: boolean;
  onSync: () => void;
  onImport: () => void;
}

/** "Sync Garmin" once Garmin has synced; before that the way to the import and Garmin settings. */
export function SyncButton({ hasSynced, syncing, onSync, onImport }: SyncButtonProps) {
  // The button is disabled while it syncs: the focus comes back to it once the sync is over, where a
  // keyboard user left it.
  const button = useRef<HTMLButtonElement>(null);
  const handOffFocus = useFocusHandOff();
  if (!hasSynced) {
    return (
      <button type="button" title="Import a Strava export or activity files, or connect Garmin, in Settings" onClick={onImport}>
        Import activities
      </button>
    );
  }
  return (
    <button
      ref={button}
      type="button"
      title="Fetch the last 14 days from Garmin Connect"
      disabled={syncing}
      onClick={() => {
        handOffFocus(() => button.current);
        onSync();
      }}
    >
      {syncing ? (
        <>
          <LoadingMark size={18} className="mark-syncing" /> Syncing…
        </>
      ) : (
        'Sync Garmin'
      )}
    </button>
  );
}
