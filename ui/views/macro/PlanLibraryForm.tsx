import { useState } from 'react';
import { goalDistanceLabels, maxPlanWeeks, minPlanWeeks } from '../../engine/library/planLibrary';
import type { Emphasis, GoalDistance, Race } from '../../engine/types';
import {
  type LibraryForm,
  emphasisOptions,
  lengthFromInput,
  libraryDistances,
  peakFromInput,
  raceChoiceText,
  raceChoiceTitle,
  withDistance,
  withRace,
} from './planLibraryModel';
import { MondayField } from './blocks/MondayField';

interface TypedNumberProps {
  value: number;
  min: number;
  max: number;
  onText: (text: string) => void;
}

// The typed text stays as typed while the field has focus ("1" on the way to "14" is not yet the clamped
// 10); the value in use shows again once the field is left.
function TypedNumber({ value, min, max, onText }: TypedNumberProps) {
  const [typed, setTyped] = useState<string | null>(null);
  return (
    <input
      type="number"
      min={min}
      max={max}
      value={typed ?? value}
      onChange={(e) => {
        setTyped(e.target.value);
        onText(e.target.value);
      }}
      onBlur={() => setTyped(null)}
    />
  );
}

export interface PlanLibraryFormProps {
  form: LibraryForm;
  races: readonly Race[];
  peakKm: number;
  onChange: (form: LibraryForm) => void;
}

/** Placement and the plan's answers: race or start week, distance, length, peak, emphasis, recovery. */
export function PlanLibraryForm({ form, races, peakKm, onChange }: PlanLibraryFormProps) {
  const set = (patch: Partial<LibraryForm>) => onChange({ ...form, ...patch });
  return (
    <>
      <div className="seg-group" role="group" aria-label="Placement">
        <button
          type="button"
          className={form.mode === 'race' ? 'seg active' : 'seg'}
          disabled={races.length === 0}
          onClick={() => onChange(form.raceId === '' ? withRace({ ...form, mode: 'race' }, races[0]) : { ...form, mode: 'race' })}
        >
          Fit to a race
        </button>
        <button type="button" className={form.mode === 'start' ? 'seg active' : 'seg'} onClick={() => set({ mode: 'start' })}>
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
            <MondayField monday={form.startWeek} ariaLabel="Plan start week" onMonday={(startWeek) => set({ startWeek })} />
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
        <label>
          Length (weeks)
          <TypedNumber min={minPlanWeeks} max={maxPlanWeeks} value={form.weeks} onText={(text) => set({ weeks: lengthFromInput(text, form.weeks) })} />
        </label>
        <label>
          Peak km/week
          <TypedNumber min={15} max={200} value={peakKm} onText={(text) => set({ peakOverride: peakFromInput(text) })} />
        </label>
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
