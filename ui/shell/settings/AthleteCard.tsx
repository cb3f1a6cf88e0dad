/**
 * The athlete's numbers: strength sessions, maximum heart rate, a reference race result and the
 * fitness calibration, plus the way back into the first-run setup. Shown only once the settings have
 * arrived: each field follows the stored value until the user edits it, and Save writes only the edits.
 */
import { useId, useRef, useState } from 'react';
import type { DateEntry } from '../../engine/dates/dateInput';
import type { Settings } from '../../engine/types';
import { commands } from '../../platform/commands';
import { firstStop } from '../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { errorText } from '../../platform/ipc';
import { DateField } from '../../platform/widgets/DateField';
import { FieldMessage } from '../../platform/widgets/FieldMessage';
import { todayIso } from '../../platform/widgets/today';
import {
  type AthleteEdits,
  type AthleteFields,
  athleteFieldsOf,
  editedAway,
  athleteWrites,
  shownAthleteFields,
  unusedReferenceNote,
  withResultEdit,
} from './athleteSave';
import { TypedField } from '../../platform/widgets/TypedField';
import { StrengthSessionsField } from './StrengthSessionsField';

export interface AthleteCardProps {
  settings: Settings;
  onSaved: () => void;
  /** Opens the setup once it is marked as due again. */
  onRunSetup: () => void;
}

const referenceDistances = ['5K', '10K', 'Half', 'Marathon'];

/**
 * Edits that the stored settings now hold are no edits any more: those fields follow the store again and
 * show the stored value in its written form ("19:8" saved shows "19:08").
 */
function editsLeft(settings: Settings, edits: AthleteEdits): AthleteEdits {
  const { dateEntry, ...typed } = edits;
  const left: AthleteEdits = {};
  for (const [key, value] of Object.entries(typed) as [keyof AthleteFields, string][]) {
    if (editedAway(settings, edits, key)) left[key] = value;
  }
  if (left.date !== undefined) left.dateEntry = dateEntry;
  return left;
}

export function AthleteCard({ settings, onSaved, onRunSetup }: AthleteCardProps) {
  const [edits, setEdits] = useState<AthleteEdits>({});
  const [seen, setSeen] = useState(settings);
  const today = todayIso();
  if (seen !== settings) {
    setSeen(settings);
    setEdits(editsLeft(settings, edits));
  }
  const [advancedOpen] = useState(() => athleteFieldsOf(settings).factor !== '');
  const [message, setMessage] = useState('');
  const [saving, setSaving] = useState(false);
  const fields = shownAthleteFields(settings, edits);
  const planned = athleteWrites(settings, edits, today);
  const messages = planned.ok ? {} : planned.messages;
  const edit = (next: (current: AthleteEdits) => AthleteEdits) => {
    setMessage('');
    setEdits(next);
  };
  const change = (key: keyof AthleteFields) => (value: string) => edit((current) => ({ ...current, [key]: value }));
  const changeResult = (key: 'distance' | 'time') => (value: string) => edit((current) => withResultEdit(current, key, value, today));
  const changeDate = (date: string, dateEntry: DateEntry) => edit((current) => ({ ...current, date, dateEntry }));
  const dateMessageId = useId();
  // A date whose year is still being typed holds nothing back here: the press on Save leaves its field,
  // which finishes it before the press is read.
  const saveHeld = saving || (planned.ok ? planned.writes.length === 0 : Object.keys(planned.messages).length > 0);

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
    if (!planned.ok || planned.writes.length === 0) return;
    handOffFocus(() => (saveButton.current?.disabled === false ? saveButton.current : firstStop(card.current)));
    setSaving(true);
    try {
      await commands.setSettings(planned.writes);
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
      <TypedField caption="Max heart rate (bpm)" inputMode="numeric" text={fields.hrMax} refusal={messages.hrMax ?? null} onText={change('hrMax')} />
      <div className="field">
        <div className="field-caption" id="athlete-reference">
          Reference result for race estimates
        </div>
        <div className="row" role="group" aria-labelledby="athlete-reference">
          <select aria-label="Reference distance" value={fields.distance} onChange={(event) => changeResult('distance')(event.target.value)}>
            {referenceDistances.map((distance) => (
              <option key={distance}>{distance}</option>
            ))}
          </select>
          <TypedField
            aria-label="Reference time"
            placeholder="19:08"
            text={fields.time}
            refusal={messages.time ?? unusedReferenceNote(settings, edits)}
            onText={changeResult('time')}
          />
          <DateField value={fields.date} onChange={changeDate} max={today} ariaLabel="Result date" describedBy={messages.date ? dateMessageId : undefined} />
          <FieldMessage id={dateMessageId} text={messages.date} />
        </div>
      </div>
      <details open={advancedOpen}>
        <summary>Advanced</summary>
        <TypedField
          caption="Running-fitness calibration factor (empty = automatic from your races and tests)"
          labelClassName="advanced-field"
          inputMode="decimal"
          placeholder="automatic"
          text={fields.factor}
          refusal={messages.factor ?? null}
          onText={change('factor')}
        />
      </details>
      <div className="row">
        <button ref={saveButton} type="button" className="primary" disabled={saveHeld} onClick={() => void save()}>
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
