/** Strength sessions per week (none, one or two), written at once and followed by a full reload. */
import { gymPerWeekSetting } from '../../engine/model/trainingSettings';
import type { Settings } from '../../engine/types';
import { SegmentButtons } from './SegmentButtons';
import { useSettingWrite } from '../settingsShared/useSettingWrite';

export interface StrengthSessionsFieldProps {
  settings: Settings;
  onSaved: () => void;
}

const counts = [
  { value: 0, label: 'None' },
  { value: 1, label: '1' },
  { value: 2, label: '2' },
] as const;

export function StrengthSessionsField({ settings, onSaved }: StrengthSessionsFieldProps) {
  const { write, error, shown } = useSettingWrite(onSaved, settings);
  return (
    <div className="field">
      <div className="field-caption">Strength sessions per week</div>
      <SegmentButtons
        label="Strength sessions per week"
        segments={counts}
        active={gymPerWeekSetting(shown ?? settings)}
        onChoose={(count) => void write('gym_per_week', String(count))}
      />
      <p className="small muted">
        Planned on Tuesday and Thursday, after the hard run, and left out in recovery, taper and race weeks.
      </p>
      {error && <p className="error-text">{error}</p>}
    </div>
  );
}
