import { useId } from 'react';
import { type DateEntry, dateProblem, isUnusableEntry } from '../../engine/dates/dateInput';
import { addWeeks, mondayOf } from '../../engine/dates/dates';
import { readTimeField } from '../../engine/dates/durations';
import { goalDistanceLabels, reasonInBrackets, suggestPeakKm } from '../../engine/library/planLibrary';
import { peakFromInput, peakRefusal } from '../../engine/library/typedPeak';
import type { GoalDistance } from '../../engine/types';
import { articleFor } from '../../engine/numbers/shown';
import { DateField } from '../../platform/widgets/DateField';
import { MondayField } from '../../platform/widgets/MondayField';
import { refusalOf } from '../../engine/numbers/fieldBounds';
import { NumberField } from '../../platform/widgets/NumberField';
import { TimeField } from '../../platform/widgets/TimeField';
import { TypedField } from '../../platform/widgets/TypedField';
import { acceptedAthleteNumber, athleteFieldRules, athleteNumbersProblem, athletePlanWeeks, athleteRaceDayProblem, athleteTargetRule, weeksToRace } from './shareTexts';

export const shareDistances: readonly GoalDistance[] = ['5k', '10k', 'half', 'marathon'];

/** The title a plan file of one's own takes when its field is left empty, shown there as its placeholder. */
export const defaultPlanTitle = 'My plan';

export interface SendPlanForm {
  mode: 'athlete' | 'mine';
  name: string;
  title: string;
  from: string;
  to: string;
  raceName: string;
  raceDay: string;
  distance: GoalDistance;
  target: string;
  currentKm: string;
  planWeeks: string;
  peakKm: string;
  /** Why a date field stands for no day (its date is then ""); absent while it shows its first date. */
  fromEntry?: DateEntry;
  toEntry?: DateEntry;
  raceDayEntry?: DateEntry;
}

export function initialSendPlanForm(today: string): SendPlanForm {
  const monday = mondayOf(today);
  return {
    mode: 'athlete',
    name: '',
    title: defaultPlanTitle,
    from: monday,
    to: addWeeks(monday, 16),
    raceName: '',
    raceDay: '',
    distance: 'half',
    target: '',
    currentKm: '30',
    planWeeks: '16',
    peakKm: '',
  };
}

/** The derived numbers of a library plan for another athlete's race. */
export function athletePlanShape(form: SendPlanForm, today: string) {
  const toRace = weeksToRace(today, form.raceDay);
  // Only what the fields accept goes into the plan and its preview: a refused 1e9 km is no current volume.
  const current = acceptedAthleteNumber(form.currentKm, 'currentKm') ?? 0;
  const target = readTimeField(form.target, athleteTargetRule(form.raceName, form.distance));
  const targetS = target.ok ? target.value : null;
  const targetRefusal = refusalOf(target);
  const suggestion = suggestPeakKm(form.distance, current > 0 ? current : undefined, targetS ?? undefined);
  const typedPeak = peakFromInput(form.peakKm);
  const peakTyped = typedPeak !== null;
  const peak = typedPeak ?? suggestion.km;
  const refused = targetRefusal !== null || athleteNumbersProblem(form) !== null;
  return {
    toRace,
    weeks: athletePlanWeeks(form.planWeeks, toRace),
    targetS,
    targetRefusal,
    suggestion,
    peak,
    peakTyped,
    currentKm: current > 0 ? current : undefined,
    refused,
  };
}

type DateFieldName = 'from' | 'to' | 'raceDay';

/** The message that stops the plan file for its dates, and the fields it speaks of. */
export interface SendPlanDateFault {
  text: string;
  fields: readonly DateFieldName[];
}

/**
 * Why the plan file cannot be saved on `today` for its dates, or null. A two-digit year still being typed
 * is no problem yet: leaving the field for the button finishes it. A missing race day is the save's own
 * check; a race day already past, or too close for a plan, is refused at its field.
 */
export function sendPlanDateFault(form: SendPlanForm, today: string): SendPlanDateFault | null {
  if (form.mode === 'athlete') {
    if (form.raceDayEntry === 'outside') return { text: dateProblem('Race day', 'outside', { required: true }) ?? '', fields: ['raceDay'] };
    if (isUnusableEntry(form.raceDayEntry)) return { text: "Give the athlete's race a name and a date.", fields: ['raceDay'] };
    const tooSoon = form.raceDay === '' ? null : athleteRaceDayProblem(form.raceDay, today, weeksToRace(today, form.raceDay));
    return tooSoon === null ? null : { text: tooSoon, fields: ['raceDay'] };
  }
  const week = (field: DateFieldName, label: string, date: string, entry: DateEntry | undefined) => {
    const text = date === '' && entry !== 'unfinished' ? dateProblem(label, entry ?? 'empty', { required: true }) : null;
    return text === null ? null : { text, fields: [field] };
  };
  // The messages name the fields as the reversed-weeks message does: "To the week of must be …" is no sentence.
  const missing = week('from', 'The “From” week', form.from, form.fromEntry) ?? week('to', 'The “To” week', form.to, form.toEntry);
  // Reversed weeks hold no block, and "no blocks in those weeks" would send the user looking for the blocks.
  if (missing === null && form.from !== '' && form.to !== '' && form.to < form.from) {
    return { text: 'The “To” week comes before the “From” week: swap the two dates.', fields: ['from', 'to'] };
  }
  return missing;
}

interface SendPlanTabProps {
  form: SendPlanForm;
  today: string;
  onChange: (form: SendPlanForm) => void;
  onSave: () => void;
}

export function SendPlanTab({ form, today, onChange, onSave }: SendPlanTabProps) {
  const set = <K extends keyof SendPlanForm>(key: K, value: SendPlanForm[K]) => onChange({ ...form, [key]: value });
  const text = (key: keyof SendPlanForm) => ({ value: form[key] as string, onChange: (e: { target: { value: string } }) => set(key, e.target.value) });
  const shape = athletePlanShape(form, today);
  const dateFault = sendPlanDateFault(form, today);
  const dateFaultId = useId();
  const describedBy = (field: DateFieldName) => (dateFault?.fields.includes(field) ? dateFaultId : undefined);
  // A refused number or target time is said at its field and keeps the file from being saved.
  const fieldRefused = form.mode === 'athlete' && shape.refused;
  return (
    <div className="form">
      <div className="seg-group" role="group" aria-label="Plan source">
        <button type="button" className={form.mode === 'athlete' ? 'seg active' : 'seg'} aria-pressed={form.mode === 'athlete'} onClick={() => set('mode', 'athlete')}>
          For an athlete, from the library
        </button>
        <button type="button" className={form.mode === 'mine' ? 'seg active' : 'seg'} aria-pressed={form.mode === 'mine'} onClick={() => set('mode', 'mine')}>
          From my plan
        </button>
      </div>
      <div className="form-grid">
        <label>
          Your name
          <input type="text" placeholder="Coach" {...text('name')} />
        </label>
        {form.mode === 'mine' ? (
          <>
            <label>
              Title
              <input type="text" placeholder={defaultPlanTitle} {...text('title')} />
            </label>
            <label>
              From the week of
              <MondayField monday={form.from} onChange={(from, fromEntry) => onChange({ ...form, from, fromEntry })} ariaLabel="From" describedBy={describedBy('from')} />
            </label>
            <label>
              To the week of
              <MondayField monday={form.to} onChange={(to, toEntry) => onChange({ ...form, to, toEntry })} ariaLabel="To" describedBy={describedBy('to')} />
            </label>
          </>
        ) : (
          <>
            <label>
              Athlete's race
              <input type="text" placeholder="e.g. Lyon Half 2027" {...text('raceName')} />
            </label>
            <label>
              Race day
              <DateField
                value={form.raceDay}
                onChange={(raceDay, raceDayEntry) => onChange({ ...form, raceDay, raceDayEntry })}
                ariaLabel="Race day"
                describedBy={describedBy('raceDay')}
              />
            </label>
            <label>
              Distance
              <select value={form.distance} onChange={(e) => set('distance', e.target.value as GoalDistance)}>
                {shareDistances.map((d) => (
                  <option key={d} value={d}>
                    {goalDistanceLabels[d]}
                  </option>
                ))}
              </select>
            </label>
            <TimeField
              caption="Target time (optional)"
              rule={athleteTargetRule(form.raceName, form.distance)}
              placeholder={form.distance === 'half' ? '1:59:00' : '3:59:00'}
              text={form.target}
              onText={(target) => set('target', target)}
            />
            <NumberField caption="Their current km/week" rule={athleteFieldRules.currentKm} text={form.currentKm} onText={(currentKm) => set('currentKm', currentKm)} />
            <NumberField caption="Plan length (weeks)" rule={athleteFieldRules.planWeeks} text={form.planWeeks} onText={(planWeeks) => set('planWeeks', planWeeks)} />
            <TypedField
              caption="Peak km/week"
              inputMode="decimal"
              refusal={peakRefusal(form.peakKm)}
              placeholder={`${shape.suggestion.km} (suggested)`}
              text={form.peakKm}
              onText={(peakKm) => set('peakKm', peakKm)}
            />
            {/* A preview shows only what the fields would store: none while one of them is refused. */}
            {!shape.refused && dateFault === null && <p className="muted small span-all">
              {articleFor(shape.weeks) === 'an' ? 'An' : 'A'} {shape.weeks}-week plan from the library, peaking at {shape.peak} km/week
              {/* The reason is the suggestion's: a typed peak has none of it. */}
              {shape.peakTyped ? '' : ` (${reasonInBrackets(shape.suggestion.reason)})`}. The athlete's own paces and zones come from
              their data once they accept it.
            </p>}
          </>
        )}
      </div>
      <button type="button" className="primary" disabled={dateFault !== null || fieldRefused} onClick={onSave}>
        Save the plan file…
      </button>
      {dateFault !== null && (
        <p id={dateFaultId} className="error-text small">
          {dateFault.text}
        </p>
      )}
    </div>
  );
}
