import { useMemo } from 'react';
import { formatDate } from '../../engine/dates/dates';
import type { GoalDistance, Plan } from '../../engine/types';
import { DateField } from '../../platform/widgets/DateField';
import { FieldMessage } from '../../platform/widgets/FieldMessage';
import { TypedField } from '../../platform/widgets/TypedField';
import { GoalDistanceOptions } from './GoalDistanceOptions';
import { type GoalFields, emptyGoalFields, goalFieldsOf, goalTargetProblem, raceDayPastKeptDays, targetPlaceholder, upcomingRunRaces } from './goalStep';

interface GoalStepProps {
  plan: Plan;
  today: string;
  fields: GoalFields;
  onChange: (fields: GoalFields) => void;
  /** The id of the step's message while it refuses the race day. */
  dateMessageId?: string;
}

const newRace = '';

/** The goal race: one of the upcoming races or a new one, its day, distance and target time. */
export function GoalStep({ plan, today, fields, onChange, dateMessageId }: GoalStepProps) {
  const races = useMemo(() => upcomingRunRaces(plan, today), [plan, today]);
  const set = (changed: Partial<GoalFields>) => onChange({ ...fields, ...changed });
  const pickRace = (id: string) => {
    const race = races.find((candidate) => candidate.id === id);
    onChange(race ? goalFieldsOf(plan, race) : emptyGoalFields);
  };
  const listed = races.some((race) => race.id === fields.raceId) ? (fields.raceId ?? newRace) : newRace;
  const targetProblem = goalTargetProblem(plan, fields);

  return (
    <div className="form setup-step">
      {races.length > 0 && (
        <label>
          Race
          <select value={listed} onChange={(event) => pickRace(event.target.value)}>
            {races.map((race) => (
              <option key={race.id} value={race.id}>
                {`${race.name} (${formatDate(race.date)})`}
              </option>
            ))}
            <option value={newRace}>A new race…</option>
          </select>
        </label>
      )}
      <label>
        Your goal race (optional)
        <input
          type="text"
          value={fields.name}
          placeholder="e.g. Paris Marathon 2027"
          onChange={(event) => set({ name: event.target.value })}
        />
      </label>
      <div className="form-grid setup-grid">
        <div className="setup-field">
          <span className="setup-caption" aria-hidden="true">
            Race day
          </span>
          {/* A race picked from the list starts the field afresh, even over a text that stood for no day. */}
          <DateField
            key={fields.raceId ?? ''}
            value={fields.date}
            onChange={(date, dateEntry) => set({ date, dateEntry })}
            ariaLabel="Race day"
            describedBy={raceDayPastKeptDays(fields) === null ? dateMessageId : 'setup-race-day-message'}
          />
          <FieldMessage id="setup-race-day-message" text={raceDayPastKeptDays(fields) ?? undefined} />
        </div>
        <label>
          Distance
          <select
            value={fields.distance}
            onChange={(event) => set({ distance: event.target.value as GoalDistance, distanceChanged: true })}
          >
            <GoalDistanceOptions />
          </select>
        </label>
        <TypedField
          caption="Target time (optional)"
          text={fields.target}
          placeholder={targetPlaceholder(fields.distance)}
          refusal={fields.date === '' ? null : targetProblem}
          onText={(target) => set({ target })}
        />
      </div>
    </div>
  );
}
