/**
 * Everything the user sets outside the plan, one card each: the athlete, Garmin and the imports (the
 * one in use first), the theme, updates, feedback, support and starting over. Every change is written at
 * once; nothing here is undoable.
 */
import type { Settings } from '../../engine/types';
import type { FeedbackPrefill } from '../feedback/feedbackMessage';
import { FeedbackForm } from '../feedback/FeedbackForm';
import { SupportCard } from '../feedback/SupportCard';
import { SyncImportCard } from '../import/SyncImportCard';
import { UpdateCard } from '../updates/UpdateCard';
import { AppearanceCard } from './AppearanceCard';
import { AthleteCard } from './AthleteCard';
import { GarminCard } from './GarminCard';
import { SettingsLoading } from '../settingsShared/SettingsLoading';
import { StartOverCard } from './StartOverCard';

export interface SettingsViewProps {
  settings: Settings;
  /** False until the first full reload has brought the stored settings (and after it failed). */
  settingsLoaded: boolean;
  onSaved: () => void;
  onSync: (full: boolean) => void;
  syncing: boolean;
  onImportStrava: () => void;
  feedbackPrefill: FeedbackPrefill | null;
  /** Opens the first-run setup. */
  onRunSetup: () => void;
}

/**
 * Cards that show stored settings wait for them: before they arrive they would show defaults as if they
 * were stored, and a save from there would write those defaults over the stored values.
 */
export function SettingsView(props: SettingsViewProps) {
  const { settings, settingsLoaded, onSaved, onSync, syncing, onImportStrava, feedbackPrefill, onRunSetup } = props;
  const stored = settingsLoaded ? settings : null;
  const garmin = <GarminCard key="garmin" onSync={onSync} syncing={syncing} />;
  const imports = <SyncImportCard key="import" onImported={onSaved} onImportSnapshot={onImportStrava} />;
  return (
    <div className="view settings-grid">
      {stored ? (
        <AthleteCard settings={stored} onSaved={onSaved} onRunSetup={onRunSetup} />
      ) : (
        <div className="card form athlete-card">
          <div className="chart-title">Athlete</div>
          <SettingsLoading />
        </div>
      )}
      {settings.garmin_last_sync ? [garmin, imports] : [imports, garmin]}
      <AppearanceCard settings={stored} onSaved={onSaved} />
      <UpdateCard settings={stored} onSaved={onSaved} />
      <FeedbackForm prefill={feedbackPrefill} />
      <SupportCard settings={stored} onSaved={onSaved} />
      <StartOverCard onRestartFailed={onSaved} />
    </div>
  );
}
