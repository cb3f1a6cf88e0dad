import { useId, useRef, useState } from 'react';
import { type DateEntry, dateProblem } from '../../engine/dates/dateInput';
import { formatTime } from '../../engine/dates/durations';
import { newId } from '../../engine/plan/plan';
import type { FitnessTest } from '../../engine/types';
import { firstStop } from '../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { DateField } from '../../platform/widgets/DateField';
import { NumberField } from '../../platform/widgets/NumberField';
import { marathonTimeFor, type TestEntry, testEntryCheck, testFieldRules, testFromEntry } from './fitnessCardModel';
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
  const dateMessageId = useId();
  // The values are judged as if the date were right: finishing a two-digit year must not move the button
  // (the VDOT line appearing under a press would swallow it).
  const values = testEntryCheck({ ...entry, date: today });
  const valuesWrong = !values.valid;
  const { problems } = values;
  const numberRefused = problems.km !== null || problems.minutes !== null || problems.hr !== null;
  const set = (field: keyof TestEntry) => (value: string) => setEntry((current) => ({ ...current, [field]: value }));
  // Save test is disabled while it writes and stays so once the stored test's values are cleared: the focus
  // goes back to the form's first field, or to Save test when the store refused the test.
  const form = useRef<HTMLDivElement>(null);
  const saveButton = useRef<HTMLButtonElement>(null);
  const handOffFocus = useFocusHandOff();
  const save = async () => {
    if (!testEntryCheck(entry).valid) return;
    handOffFocus(() => (saveButton.current?.disabled === false ? saveButton.current : firstStop(form.current)));
    setSaving(true);
    try {
      if (await onSave(testFromEntry(entry, newId('t')))) setEntry((current) => ({ ...current, km: '', hr: '', notes: '' }));
    } finally {
      setSaving(false);
    }
  };
  return (
    <div ref={form} className="form test-entry">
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
            describedBy={dateMessage === null ? undefined : dateMessageId}
          />
        </label>
        <NumberField caption="Distance (km)" rule={testFieldRules.km} placeholder="7.67" text={entry.km} onText={set('km')} />
        <NumberField caption="All-out minutes" rule={testFieldRules.minutes} text={entry.minutes} onText={set('minutes')} />
        <NumberField caption="Avg HR, last 20′ (optional)" rule={testFieldRules.hr} text={entry.hr} onText={set('hr')} />
        <label className="span-all">
          Notes
          <input type="text" placeholder="Track, windy, felt good…" value={entry.notes} onChange={(e) => set('notes')(e.target.value)} />
        </label>
      </div>
      {values.vdot !== null && (
        <p className="muted small">
          VDOT {formatDecimals(values.vdot, 1)} → marathon {formatTime(marathonTimeFor(values.vdot))}
        </p>
      )}
      {dateMessage !== null && (
        <p id={dateMessageId} className="warn-text small">
          {dateMessage}
        </p>
      )}
      {valuesWrong && !numberRefused && entry.km !== '' && <p className="warn-text small">Check the values (speed and HR must be plausible).</p>}
      <button ref={saveButton} type="button" className="primary" disabled={!(check.valid || (dateEntry === 'unfinished' && !valuesWrong)) || saving} onClick={save}>
        Save test
      </button>
    </div>
  );
}
