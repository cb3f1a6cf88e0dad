import { LoadingMark } from '../../methods/LoadingMark';

export interface SyncButtonProps {
  /** Whether a Garmin sync has ever run (setting `garmin_last_sync`). */
  hasSynced: boolean;
  syncing: boolean;
  onSync: () => void;
  onImport: () => void;
}

/** "Sync Garmin" once Garmin has synced; before that the way to the import and Garmin settings. */
export function SyncButton({ hasSynced, syncing, onSync, onImport }: SyncButtonProps) {
  if (!hasSynced) {
    return (
      <button type="button" title="Import a Strava export or activity files, or connect Garmin, in Settings" onClick={onImport}>
        Import activities
      </button>
    );
  }
  return (
    <button type="button" title="Fetch the last 14 days from Garmin Connect" disabled={syncing} onClick={onSync}>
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
