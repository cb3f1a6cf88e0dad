export interface NoActivitiesProps {
  onConnect: () => void;
  onImport: () => void;
}

/** "Where I stand" before the first activity has arrived. */
export function NoActivities({ onConnect, onImport }: NoActivitiesProps) {
  return (
    <div className="empty">
      <h2>No activities yet</h2>
      <p>Connect your Garmin account in Settings to see where you stand, or import a Strava snapshot file.</p>
      <div>
        <button type="button" className="primary" onClick={onConnect}>
          Connect Garmin
        </button>{' '}
        <button type="button" onClick={onImport}>
          Import a Strava snapshot
        </button>
      </div>
    </div>
  );
}
