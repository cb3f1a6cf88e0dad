import { SyncImportCard } from '../import/SyncImportCard';
import { GarminCard } from '../settings/GarminCard';
import { SegmentButtons } from '../settings/SegmentButtons';

export type WatchChoice = 'garmin' | 'apple' | 'other' | 'none';

const watchSegments = [
  { value: 'garmin', label: 'Garmin' },
  { value: 'apple', label: 'Apple Watch' },
  { value: 'other', label: 'Another watch' },
  { value: 'none', label: 'None yet' },
] as const;

const question = 'Which watch records your runs?';

interface WatchStepProps {
  choice: WatchChoice | null;
  onChoose: (choice: WatchChoice) => void;
  onSync: (full: boolean) => void;
  syncing: boolean;
  onImported: () => void;
}

/** Where the runs come from; the choice only decides what is shown. */
export function WatchStep({ choice, onChoose, onSync, syncing, onImported }: WatchStepProps) {
  return (
    <div className="form setup-step">
      <p>{question}</p>
      <SegmentButtons label={question} segments={watchSegments} active={choice} onChoose={onChoose} />
      {choice === 'garmin' && (
        <>
          <p>
            In Garmin Connect (web), open Settings → <strong>Personal API token</strong>, create a token and paste it
            below, then sync your history.
          </p>
          <GarminCard onSync={onSync} syncing={syncing} />
        </>
      )}
      {choice === 'apple' && (
        <>
          <p>
            Apple Health has no link to a computer, so your history comes in through your <strong>Strava export</strong>{' '}
            (if your Apple Watch runs go to Strava). A Paceloom iPhone app that syncs your runs and puts your sessions on
            the Watch is on the way.
          </p>
          <SyncImportCard compact onImported={onImported} />
        </>
      )}
      {choice === 'other' && (
        <>
          <p>
            Coros, Polar or Suunto: import your Strava export or your watch's activity files (FIT, GPX, TCX) now;
            automatic sync for Polar and Coros comes later.
          </p>
          <SyncImportCard compact onImported={onImported} />
        </>
      )}
      {choice === 'none' && <p>No problem: Paceloom plans from your goal and a recent result; actual runs can come later.</p>}
    </div>
  );
}
