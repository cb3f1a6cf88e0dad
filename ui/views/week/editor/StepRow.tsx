import { useEffect, useId } from 'react';
import { formatPaceRange, zoneLabels, zonePace } from '../../../engine/paces/paces';
import type { StepKind, WorkoutStep, Zone } from '../../../engine/types';
import { NumberValueField } from '../../../platform/widgets/NumberValueField';
import { stepKindLabels } from '../../../engine/workouts/workout';
import { type StepUnit, stepAmountRule, stepAmountValue, stepUnit, stepWithAmount, stepWithUnit } from './editorState';
import { useLatest } from '../../../platform/hooks/useLatest';

export const stepKinds: readonly StepKind[] = ['warmup', 'work', 'recovery', 'cooldown', 'steady'];
export const zoneOptions: readonly Zone[] = ['E', 'M', 'H', 'T', 'I', 'R', 'jog', 'test', 'hill'];

export interface StepRowProps {
  step: WorkoutStep;
  vdot: number;
  onChange: (step: WorkoutStep) => void;
  /** Whether this row's typed amount is refused, by the row's own id; false once the row is gone. */
  onRefused: (row: string, refused: boolean) => void;
  onRemove?: () => void;
}

/**
 * One step of the workout: its kind, amount and unit, and zone with the zone's pace range. A refused
 * amount stays in its field with a message, and the step goes back to the amount it had before this
 * typing began: the title and total never show a number the field does not.
 */
export function StepRow({ step, vdot, onChange, onRefused, onRemove }: StepRowProps) {
  const unit = stepUnit(step);
  const row = useId();

  const latestOnRefused = useLatest(onRefused);
  useEffect(() => () => latestOnRefused.current(row, false), [latestOnRefused, row]);
  return (
    <div className="step-row">
      <select aria-label="Step type" value={step.kind} onChange={(event) => onChange({ ...step, kind: event.target.value as StepKind })}>
        {stepKinds.map((kind) => (
          <option key={kind} value={kind}>
            {stepKindLabels[kind]}
          </option>
        ))}
      </select>
      <NumberValueField
        key={unit}
        aria-label="Amount"
        rule={stepAmountRule(unit)}
        value={stepAmountValue(step)}
        onRefusal={(refusal) => onRefused(row, refusal !== null)}
        onValue={(amount) => amount !== null && onChange(stepWithAmount(step, amount, unit))}
      />
      <select
        aria-label="Unit"
        value={unit}
        onChange={(event) => {
          onRefused(row, false);
          onChange(stepWithUnit(step, event.target.value as StepUnit, vdot));
        }}
      >
        <option value="km">km</option>
        <option value="min">min</option>
      </select>
      <select aria-label="Zone" value={step.zone} onChange={(event) => onChange({ ...step, zone: event.target.value as Zone })}>
        {zoneOptions.map((zone) => (
          <option key={zone} value={zone}>
            {zoneLabels[zone]}
          </option>
        ))}
      </select>
      <span className="small muted num">{formatPaceRange(zonePace(step.zone, vdot))}/km</span>
      {onRemove && (
        <button type="button" className="link" aria-label="Remove step" onClick={onRemove}>
          ✕
        </button>
      )}
    </div>
  );
}
