import { goalDistanceLabels } from '../../engine/library/planLibrary';
import type { Emphasis, GoalDistance, Race } from '../../engine/types';
import {
  type LibraryForm,
  emphasisOptions,
  libraryDistances,
  libraryWeeksRule,
  raceChoiceText,
  raceChoiceTitle,
  withDistance,
  withRace,
  withTypedPeak,
  withTypedWeeks,
} from './planLibraryModel';
import { NumberField } from '../../platform/widgets/NumberField';
import { TypedField } from '../../platform/widgets/TypedField';
import { peakRefusal } from '../../engine/library/typedPeak';
import { MondayField } from '../../platform/widgets/MondayField';
import { useDraft } from '../../platform/hooks/useDraft';

export interface PlanLibraryFormProps {
  form: LibraryForm;
  races: readonly Race[];
  peakKm: number;
  /** The id of the message that refuses the typed start week, while there is one. */
  startDescribedBy?: string;
  onChange: (form: LibraryForm) => void;
}

/** Placement and the plan's answers: race or start week, distance, length, peak, emphasis, recovery. */
export function PlanLibraryForm({ form, races, peakKm, startDescribedBy, onChange }: PlanLibraryFormProps) {
  const set = (patch: Partial<LibraryForm>) => onChange({ ...form, ...patch });
  const weeks = useDraft(form.refusedWeeksText ?? String(form.weeks));
  const peak = useDraft(form.refusedPeakText ?? String(peakKm));
  return (
    <>
      <div className="seg-group" role="group" aria-label="Placement">
        <button
          type="button"
          className={form.mode === 'race' ? 'seg active' : 'seg'}
          aria-pressed={form.mode === 'race'}
          disabled={races.length === 0}
          onClick={() => onChange(form.raceId === '' ? withRace({ ...form, mode: 'race' }, races[0]) : { ...form, mode: 'race' })}
        >
          Fit to a race
        </button>
        <button type="button" className={form.mode === 'start' ? 'seg active' : 'seg'} aria-pressed={form.mode === 'start'} onClick={() => set({ mode: 'start' })}>
          Start on a week
        </button>
      </div>
      <div className="form-grid">
        {form.mode === 'race' ? (
          <label className="library-race">
            Race
            <select
              value={form.raceId}
              title={raceChoiceTitle(races.find((race) => race.id === form.raceId))}
              onChange={(e) => onChange(withRace(form, races.find((race) => race.id === e.target.value)))}
            >
              {form.raceId === '' && <option value="" />}
              {races.map((race) => (
                <option key={race.id} value={race.id} title={raceChoiceTitle(race)}>
                  {raceChoiceText(race)}
                </option>
              ))}
            </select>
          </label>
        ) : (
          <label>
            Starts (week of)
            <MondayField
              monday={form.startWeek}
              ariaLabel="Plan start week"
              describedBy={startDescribedBy}
              onChange={(startWeek, startEntry) => set({ startWeek, startEntry })}
            />
          </label>
        )}
        <label>
          Distance
          <select value={form.distance} onChange={(e) => onChange(withDistance(form, e.target.value as GoalDistance))}>
            {libraryDistances.map((distance) => (
              <option key={distance} value={distance}>
                {goalDistanceLabels[distance]}
              </option>
            ))}
          </select>
        </label>
        <NumberField
          caption="Length (weeks)"
          rule={libraryWeeksRule}
          text={weeks.text}
          onText={(text) => {
            weeks.setDraft(text);
            onChange(withTypedWeeks(form, text));
          }}
          onBlur={() => weeks.leave(form.refusedWeeksText !== undefined)}
        />
        {/* The usual range of peaks, as a hint only: a typed peak is held to the library's own bounds. */}
        <TypedField
          caption="Peak km/week"
          data-peak
          inputMode="decimal"
          refusal={peakRefusal(peak.text)}
          text={peak.text}
          title="15–200"
          onText={(text) => {
            peak.setDraft(text);
            onChange(withTypedPeak(form, text));
          }}
          onBlur={() => peak.leave(form.refusedPeakText !== undefined)}
        />
        <label>
          Emphasis
          <select value={form.emphasis} onChange={(e) => set({ emphasis: e.target.value as Emphasis | '' })}>
            {emphasisOptions.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </label>
        <label className="check library-recovery">
          <input type="checkbox" checked={form.addRecovery} onChange={(e) => set({ addRecovery: e.target.checked })} />
          Add recovery after the race
        </label>
      </div>
    </>
  );
}
