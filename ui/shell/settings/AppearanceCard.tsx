/** The theme: dark, light or the desktop's own; the root applies it after the reload that follows. */
import type { Settings } from '../../engine/types';
import { SegmentButtons } from './SegmentButtons';
import { SettingsLoading } from '../settingsShared/SettingsLoading';
import { useSettingWrite } from '../settingsShared/useSettingWrite';

export interface AppearanceCardProps {
  /** Null until the stored settings have arrived. */
  settings: Settings | null;
  onSaved: () => void;
}

type Theme = 'dark' | 'light' | 'system';

const themes = [
  { value: 'dark', label: 'Dark' },
  { value: 'light', label: 'Light' },
  { value: 'system', label: 'Follow the system' },
] as const;

const currentTheme = (settings: Settings): Theme =>
  settings.theme === 'light' || settings.theme === 'system' ? settings.theme : 'dark';

export function AppearanceCard({ settings, onSaved }: AppearanceCardProps) {
  const { write, error, shown } = useSettingWrite(onSaved, settings);
  return (
    <div className="card form">
      <div className="chart-title">Appearance</div>
      <div className="field">
        <div className="field-caption">Theme</div>
        {shown ? (
          <SegmentButtons label="Theme" segments={themes} active={currentTheme(shown)} onChoose={(theme) => void write('theme', theme)} />
        ) : (
          <SettingsLoading />
        )}
      </div>
      {error && <p className="error-text">{error}</p>}
    </div>
  );
}
