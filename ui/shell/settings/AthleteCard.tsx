/**
 * The athlete's numbers: strength sessions, maximum heart rate, a reference race result and the
 * fitness calibration, plus the way back into the first-run setup. The fields start from the settings
 * as they are when the view opens.
 */
import { useState } from 'react';
import { formatTime } from '../../engine/dates/durations';
import type { Settings } from '../../engine/types';
import { commands } from '../commands';
import { errorText } from '../ipc';
import { type AthleteFields, saveAthlete } from './athleteSave';
import { StrengthSessionsField } from './StrengthSessionsField';

export interface AthleteCardProps {
  settings: Settings;
  onSaved: () => void;
}

const referenceDistances = ['5K', '10K', 'Half', 'Marathon'];

function fieldsFrom(settings: Settings): AthleteFields {
  const timeS = Number(settings.ref_time_s);
  return {
    hrMax: settings.hr_max ?? '',
    distance: settings.ref_distance || '5K',
    time: settings.ref_time_s && Number.isFinite(timeS) ? formatTime(timeS) : '',
    factor: settings.shape_factor ?? '',
  };
}

export function AthleteCard({ settings, onSaved }: AthleteCardProps) {
  const [fields, setFields] = useState(() => fieldsFrom(settings));
  const [advancedOpen] = useState(() => fields.factor !== '');
  const [message, setMessage] = useState('');
  const change = (key: keyof AthleteFields) => (event: { target: { value: string } }) =>
    setFields((current) => ({ ...current, [key]: event.target.value }));

  const runSetupAgain = async () => {
    try {
      await commands.setSetting('onboarded', 'again');
      onSaved();
    } catch (error) {
      setMessage(errorText(error));
    }
  };

  const save = async () => {
    try {
      const result = await saveAthlete(fields, commands.setSetting);
      setMessage(result.message);
      if (result.saved) onSaved();
    } catch (error) {
      setMessage(errorText(error));
    }
  };

  return (
    <div className="card form athlete-card">
      <div className="chart-title">Athlete</div>
      <p className="small muted">
        New to Paceloom, or setting it up for someone else?{' '}
        <button type="button" className="link" onClick={() => void runSetupAgain()}>
          Run the setup again
        </button>
      </p>
      <StrengthSessionsField settings={settings} onSaved={onSaved} />
      <label>
        Max heart rate (bpm)
        <input type="number" value={fields.hrMax} onChange={change('hrMax')} />
      </label>
      <div className="field">
        <div className="field-caption" id="athlete-reference">
          Reference result for race estimates
        </div>
        <div className="row" role="group" aria-labelledby="athlete-reference">
          <select aria-label="Reference distance" value={fields.distance} onChange={change('distance')}>
            {referenceDistances.map((distance) => (
              <option key={distance}>{distance}</option>
            ))}
          </select>
          <input aria-label="Reference time" placeholder="19:08" value={fields.time} onChange={change('time')} />
        </div>
      </div>
      <details open={advancedOpen}>
        <summary>Advanced</summary>
        <label className="advanced-field">
          Running-fitness calibration factor (empty = automatic from your races and tests)
          <input placeholder="automatic" value={fields.factor} onChange={change('factor')} />
        </label>
      </details>
      <div className="row">
        <button type="button" className="primary" onClick={() => void save()}>
          Save
        </button>
        {message && (
          <span className="settings-message" role="status">
            {message}
          </span>
        )}
      </div>
    </div>
  );
}
