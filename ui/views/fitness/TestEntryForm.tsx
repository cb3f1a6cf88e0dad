import { useState } from 'react';
import { type DateEntry, dateProblem } from '../../engine/dates/dateInput';
import { formatTime } from '../../engine/dates/durations';
import { newId } from '../../engine/plan/plan';
import type { FitnessTest } from '../../engine/types';
import { DateField } from '../../platform/widgets/DateField';
import { marathonTimeFor, maxTestHr, minTestHr, type TestEntry, testEntryCheck, testFromEntry } from './fitnessCardModel';
import { formatDecimals } from '../../engine/numbers/shown';

export interface TestEntryFormProps {
  today: string;
  /** True once stored; a refused test keeps its typed values. */
  onSave: (test: FitnessTest) => Promise<boolean>;
}

export function TestEntryForm({ today, onSave }: TestEntryFormProps) {
  const [entry, setEntry] = useState<TestEntry>({ date: today, km: '', minutes: '30', hr: '', notes: '' });
  const [dateEntry, setDateEntry] = useState<DateEntry>('date');
  const [saving, setSaving] = useState(false);
  const check = testEntryCheck(entry);
  // A two-digit year still being typed becomes its day when the field is left, which a press on "Save
  // test" does first: no message and a pressable button meanwhile.
  const dateMessage = dateEntry === 'unfinished' ? null : dateProblem('Test date', dateEntry, { required: true });
  // The values message speaks of speed and heart rate only, so it is judged as if the date were right.
  const valuesWrong = !testEntryCheck({ ...entry, date: today }).valid;
  const set = (field: keyof TestEntry) => (value: string) => setEntry((current) => ({ ...current, [field]: value }));
  const save = async () => {
    if (!testEntryCheck(entry).valid) return;
    setSaving(true);
    try {
      if (await onSave(testFromEntry(entry, newId('t')))) setEntry((current) => ({ ...current, km: '', hr: '', notes: '' }));
    } finally {
      setSaving(false);
    }
  };
  return (
    <div className="form test-entry">
      <h3>Enter a test result</h3>
      <div className="form-grid">
        <label>
          Date
          <DateField
            value={entry.date}
            onChange={(date, dateState) => {
              set('date')(date);
              setDateEntry(dateState);
            }}
            max={today}
            ariaLabel="Test date"
          />
        </label>
        <label>
          Distance (km)
          <input type="number" min={0} step={0.01} placeholder="7.67" value={entry.km} onChange={(e) => set('km')(e.target.value)} />
        </label>
        <label>
          All-out minutes
          <input type="number" min={1} value={entry.minutes} onChange={(e) => set('minutes')(e.target.value)} />
        </label>
        <label>
          Avg HR, last 20′ (optional)
          <input type="number" min={minTestHr} max={maxTestHr} value={entry.hr} onChange={(e) => set('hr')(e.target.value)} />
        </label>
        <label className="span-all">
          Notes
          <input type="text" placeholder="Track, windy, felt good…" value={entry.notes} onChange={(e) => set('notes')(e.target.value)} />
        </label>
      </div>
      {check.valid && check.vdot !== null && (
        <p className="muted small">
          VDOT {formatDecimals(check.vdot, 1)} → marathon {formatTime(marathonTimeFor(check.vdot))}
        </p>
      )}
      {dateMessage !== null && <p className="warn-text small">{dateMessage}</p>}
      {valuesWrong && entry.km !== '' && <p className="warn-text small">Check the values (speed and HR must be plausible).</p>}
      <button type="button" className="primary" disabled={!(check.valid || (dateEntry === 'unfinished' && !valuesWrong)) || saving} onClick={save}>
        Save test
      </button>
    </div>
  );
}
