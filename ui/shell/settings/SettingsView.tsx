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
import { StartOverCard } from './StartOverCard';

export interface SettingsViewProps {
  settings: Settings;
  onSaved: () => void;
  onSync: (full: boolean) => void;
  syncing: boolean;
  onImportStrava: () => void;
  feedbackPrefill: FeedbackPrefill | null;
}

export function SettingsView({ settings, onSaved, onSync, syncing, onImportStrava, feedbackPrefill }: SettingsViewProps) {
  const garmin = <GarminCard key="garmin" onSync={onSync} syncing={syncing} />;
  const imports = <SyncImportCard key="import" onImported={onSaved} onImportSnapshot={onImportStrava} />;
  return (
    <div className="view settings-grid">
      <AthleteCard settings={settings} onSaved={onSaved} />
      {settings.garmin_last_sync ? [garmin, imports] : [imports, garmin]}
      <AppearanceCard settings={settings} onSaved={onSaved} />
      <UpdateCard settings={settings} onSaved={onSaved} />
      <FeedbackForm prefill={feedbackPrefill} />
      <SupportCard settings={settings} onSaved={onSaved} />
      <StartOverCard onRestartFailed={onSaved} />
    </div>
  );
}
