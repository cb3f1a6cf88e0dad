/**
 * The athlete's numbers: strength sessions, maximum heart rate, a reference race result and the
 * fitness calibration, plus the way back into the first-run setup. Shown only once the settings have
 * arrived: each field follows the stored value until the user edits it, and Save writes only the edits.
 */
import { useRef, useState } from 'react';
import type { Settings } from '../../engine/types';
import { commands } from '../../platform/commands';
import { firstStop } from '../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { errorText } from '../../platform/ipc';
import { type AthleteEdits, type AthleteFields, athleteFieldsOf, athleteMessages, athleteWrites, runWrites, shownAthleteFields, unusedReferenceNote } from './athleteSave';
import { FieldMessage } from '../../platform/widgets/FieldMessage';
import { StrengthSessionsField } from './StrengthSessionsField';

export interface AthleteCardProps {
  settings: Settings;
  onSaved: () => void;
  /** Opens the setup once it is marked as due again. */
  onRunSetup: () => void;
}

const referenceDistances = ['5K', '10K', 'Half', 'Marathon'];

/** Edits that the stored settings now hold are no edits any more: those fields follow the store again. */
function editsLeft(settings: Settings, edits: AthleteEdits): AthleteEdits {
  const stored = athleteFieldsOf(settings);
  const left: AthleteEdits = {};
  for (const [key, value] of Object.entries(edits) as [keyof AthleteFields, string][]) {
    if (value.trim() !== stored[key].trim()) left[key] = value;
  }
  return left;
}

export function AthleteCard({ settings, onSaved, onRunSetup }: AthleteCardProps) {
  const [edits, setEdits] = useState<AthleteEdits>({});
  const [seen, setSeen] = useState(settings);
  if (seen !== settings) {
    setSeen(settings);
    setEdits(editsLeft(settings, edits));
  }
  const [advancedOpen] = useState(() => athleteFieldsOf(settings).factor !== '');
  const [message, setMessage] = useState('');
  const [saving, setSaving] = useState(false);
  const fields = shownAthleteFields(settings, edits);
  const messages = athleteMessages(settings, edits);
  const planned = athleteWrites(settings, edits);
  const unusedReference = unusedReferenceNote(settings, edits) !== null;
  const change = (key: keyof AthleteFields) => (event: { target: { value: string } }) => {
    const { value } = event.target;
    setMessage('');
    setEdits((current) => ({ ...current, [key]: value }));
  };

  const runSetupAgain = async () => {
    try {
      await commands.setSetting('onboarded', 'again');
      onSaved();
      onRunSetup();
    } catch (error) {
      setMessage(errorText(error));
    }
  };

  // Save is disabled while it writes, and stays so once nothing is left to save: the focus goes back to the
  // card's first field, or to Save when a refused write leaves the edits to save again.
  const card = useRef<HTMLDivElement>(null);
  const saveButton = useRef<HTMLButtonElement>(null);
  const handOffFocus = useFocusHandOff();
  const save = async () => {
    if (!planned.ok) return;
    handOffFocus(() => (saveButton.current?.disabled === false ? saveButton.current : firstStop(card.current)));
    setSaving(true);
    try {
      await runWrites(planned.writes, commands.setSetting);
      setMessage('Saved.');
      onSaved();
    } catch (error) {
      setMessage(errorText(error));
    } finally {
      setSaving(false);
    }
  };

  return (
    <div ref={card} className="card form athlete-card">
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
        <input
          type="text"
          inputMode="numeric"
          value={fields.hrMax}
          aria-invalid={messages.hrMax !== undefined}
          aria-describedby={messages.hrMax ? 'athlete-hr-max-message' : undefined}
          onChange={change('hrMax')}
        />
      </label>
      <FieldMessage id="athlete-hr-max-message" text={messages.hrMax} />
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
          <input
            aria-label="Reference time"
            placeholder="19:08"
            value={fields.time}
            aria-invalid={messages.time !== undefined || unusedReference}
            aria-describedby={messages.time || unusedReference ? 'athlete-time-message' : undefined}
            onChange={change('time')}
          />
        </div>
        <FieldMessage id="athlete-time-message" text={messages.time ?? unusedReferenceNote(settings, edits) ?? undefined} />
      </div>
      <details open={advancedOpen}>
        <summary>Advanced</summary>
        <label className="advanced-field">
          Running-fitness calibration factor (empty = automatic from your races and tests)
          <input
            placeholder="automatic"
            value={fields.factor}
            aria-invalid={messages.factor !== undefined}
            aria-describedby={messages.factor ? 'athlete-factor-message' : undefined}
            onChange={change('factor')}
          />
        </label>
        <FieldMessage id="athlete-factor-message" text={messages.factor} />
      </details>
      <div className="row">
        <button ref={saveButton} type="button" className="primary" disabled={saving || !planned.ok || planned.writes.length === 0} onClick={() => void save()}>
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
