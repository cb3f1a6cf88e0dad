import { useId, useRef, useState } from 'react';
import { newId } from '../../../engine/plan/plan';
import type { Lane, Race, RacePriority } from '../../../engine/types';
import { forTypedDate } from '../../../engine/dates/dateInput';
import { type DateEntry, DateField } from '../../../platform/widgets/DateField';
import { useEscapeLayer } from '../../../platform/hooks/useEscapeLayer';
import { useTakesFocus } from '../../../platform/hooks/useTakesFocus';
import { readNumberField, refusalOf } from '../../../engine/numbers/fieldBounds';
import { NumberField } from '../../../platform/widgets/NumberField';
import { TimeField } from '../../../platform/widgets/TimeField';
import {
  otherKmRule,
  raceDistancePresets,
  raceResultRefusal,
  raceResultRule,
  raceFormState,
  type RaceFormState,
  raceFromForm,
  validateRaceForm,
  withRaceFormChange,
} from './raceForm';

export interface RaceFormProps {
  /** null for a new race. */
  race: Race | null;
  /** A result is refused for a race after this day. */
  today: string;
  onSave: (race: Race) => void | Promise<void>;
  onCancel: () => void;
}

const dateRequired = 'Date is required.';

const priorityLabels: Record<RacePriority, string> = { A: 'A: goal race', B: 'B: important', C: 'C: training race' };

export function RaceForm({ race, today, onSave, onCancel }: RaceFormProps) {
  const [form, setForm] = useState(() => raceFormState(race));
  // One id per new race, so that a second click while the first save runs writes the same record.
  const [id] = useState(() => race?.id ?? newId('r'));
  const [saving, setSaving] = useState(false);
  useEscapeLayer('layer', true, onCancel);
  const root = useRef<HTMLDivElement>(null);
  useTakesFocus(root);
  // The form holds no date while the date text is empty or invalid; a typed text still counts as input
  // for showing the messages.
  const [dateEntry, setDateEntry] = useState<DateEntry>('empty');
  const dateTyped = dateEntry !== 'empty';
  // A two-digit year still being typed becomes its day when the field is left, which a press on "Save
  // race" does first: the button stays pressable meanwhile (a disabled button would swallow that press).
  // An impossible day, or one the store does not keep, is named as such, not as a missing date.
  // The km of an "Other" distance and the result say their refusals at their own fields.
  const kmRefusal = form.distance === 'Other' ? refusalOf(readNumberField(form.otherKm, otherKmRule)) : null;
  const resultRefusal = raceResultRefusal(form, today);
  const messages = validateRaceForm(form, today)
    .filter((message) => dateEntry !== 'unfinished' || message !== dateRequired)
    .map(forTypedDate(dateRequired, 'Date', dateEntry));
  const banner = messages.filter((message) => message !== kmRefusal && message !== resultRefusal);
  const bannerShown = banner.length > 0 && (form.name !== '' || form.date !== '' || dateTyped);
  const bannerId = useId();
  const dateRefused = bannerShown && banner.includes(forTypedDate(dateRequired, 'Date', dateEntry)(dateRequired));
  const change = (fields: Partial<RaceFormState>) => setForm((current) => withRaceFormChange(current, fields));
  const save = async () => {
    if (validateRaceForm(form, today).length > 0) return;
    setSaving(true);
    try {
      await onSave(raceFromForm(form, id, today));
    } finally {
      setSaving(false);
    }
  };
  const distances = [...(form.lane === 'run' ? raceDistancePresets.map((preset) => preset.label) : []), 'Other', 'None'];
  return (
    <div ref={root} className="form race-form">
      <h3>{race === null ? 'New race' : `Edit “${race.name}”`}</h3>
      <div className="form-grid">
        <label className="span-all">
          Name
          <input type="text" placeholder="Berlin Marathon 2028" value={form.name} onChange={(e) => change({ name: e.target.value })} />
        </label>
        <label>
          Date
          <DateField
            value={form.date}
            onChange={(date, entry) => {
              change({ date });
              setDateEntry(entry);
            }}
            ariaLabel="Race date"
            describedBy={dateRefused ? bannerId : undefined}
          />
        </label>
        <label>
          Sport
          <select value={form.lane} onChange={(e) => change({ lane: e.target.value as Lane })}>
            <option value="run">Running</option>
            <option value="ride">Cycling</option>
          </select>
        </label>
        <label>
          Distance
          <select value={form.distance} onChange={(e) => change({ distance: e.target.value })}>
            {distances.map((label) => (
              <option key={label} value={label}>
                {label}
              </option>
            ))}
          </select>
        </label>
        {form.distance === 'Other' && <NumberField caption="km" rule={otherKmRule} text={form.otherKm} onText={(otherKm) => change({ otherKm })} />}
        <label>
          Priority
          <select value={form.priority} onChange={(e) => change({ priority: e.target.value as RacePriority })}>
            {Object.entries(priorityLabels).map(([letter, label]) => (
              <option key={letter} value={letter}>
                {label}
              </option>
            ))}
          </select>
        </label>
        <TimeField caption="Result (h:mm:ss)" placeholder="once raced" rule={raceResultRule(form, today)} text={form.result} onText={(result) => change({ result })} />
        <label className="check span-all">
          <input type="checkbox" checked={form.tentative} onChange={(e) => change({ tentative: e.target.checked })} />
          Date not confirmed (TBC)
        </label>
      </div>
      {bannerShown && (
        <div id={bannerId} className="banner banner-error">
          {banner.join(' ')}
        </div>
      )}
      <div className="row">
        <button type="button" className="primary" disabled={messages.length > 0 || saving} onClick={save}>
          Save race
        </button>
        <button type="button" onClick={onCancel}>
          Cancel
        </button>
      </div>
    </div>
  );
}
