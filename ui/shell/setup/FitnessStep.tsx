import type { GoalDistance } from '../../engine/types';
import { DateField } from '../../platform/widgets/DateField';
import { TimeField } from '../../platform/widgets/TimeField';
import { type FitnessFields, type FitnessMode, resultPreview, resultTimeRule } from './fitnessStep';
import { GoalDistanceOptions } from './GoalDistanceOptions';
import { SegmentButtons } from '../settings/SegmentButtons';

interface FitnessStepProps {
  fields: FitnessFields;
  onChange: (fields: FitnessFields) => void;
  /** A reference result is stored already: the second choice keeps it. */
  hasReference: boolean;
  today: string;
  /** The id of the step's message while it refuses the result date. */
  dateMessageId?: string;
}

/** The reference result for the training paces, or the starting estimate. */
export function FitnessStep({ fields, onChange, hasReference, today, dateMessageId }: FitnessStepProps) {
  const set = (changed: Partial<FitnessFields>) => onChange({ ...fields, ...changed });
  const modes = [
    { value: 'result', label: 'A recent race or time trial' },
    { value: 'estimate', label: hasReference ? 'Keep my current result' : "I don't have one" },
  ] as const;
  const preview = fields.mode === 'result' ? resultPreview(fields.distance, fields.time) : null;

  return (
    <div className="form setup-step">
      <p>Your paces come from a recent result. The more recent and the closer to all-out, the better.</p>
      <SegmentButtons<FitnessMode>
        label="Your reference result"
        segments={modes}
        active={fields.mode}
        onChoose={(mode) => set({ mode })}
      />
      {fields.mode === 'result' ? (
        <div className="form-grid setup-grid">
          <label>
            Distance
            <select value={fields.distance} onChange={(event) => set({ distance: event.target.value as GoalDistance })}>
              <GoalDistanceOptions />
            </select>
          </label>
          <TimeField caption="Time" rule={resultTimeRule(fields.distance)} text={fields.time} placeholder="24:30" onText={(time) => set({ time })} />
          <div className="setup-field">
            <span className="setup-caption" aria-hidden="true">
              Date
            </span>
            <DateField
              value={fields.date}
              onChange={(date, dateEntry) => set({ date, dateEntry })}
              max={today}
              ariaLabel="Result date"
              describedBy={dateMessageId}
            />
          </div>
          {preview && <p className="span-all muted">{preview}</p>}
        </div>
      ) : (
        <p className="muted">
          Paceloom starts from a cautious estimate (a 25:00 5K) and schedules a 30-minute test (15′ easy, 30′ as hard as
          you can hold, 10′ easy) in your first weeks; its result replaces the estimate.
        </p>
      )}
    </div>
  );
}
