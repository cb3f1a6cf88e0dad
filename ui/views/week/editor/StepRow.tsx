import { useEffect, useId, useState } from 'react';
import { formatPaceRange, zoneLabels, zonePace } from '../../../engine/paces/paces';
import type { StepKind, WorkoutStep, Zone } from '../../../engine/types';
import { NumberField } from '../../../platform/widgets/NumberField';
import { stepKindLabels } from '../../../engine/workouts/workout';
import { type StepUnit, stepAmountProblem, stepAmountValue, stepUnit, stepWithAmount, stepWithUnit } from './editorState';
import { FieldMessage } from '../../../platform/widgets/FieldMessage';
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
 * amount stays in its field with a message, and the step keeps its last amount.
 */
export function StepRow({ step, vdot, onChange, onRefused, onRemove }: StepRowProps) {
  const unit = stepUnit(step);
  const row = useId();
  const [problem, setProblem] = useState<string | null>(null);
  const refuse = (next: string | null) => {
    setProblem(next);
    onRefused(row, next !== null);
  };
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
      <NumberField
        aria-label="Amount"
        aria-invalid={problem !== null || undefined}
        aria-describedby={problem === null ? undefined : `${row}-problem`}
        refused={problem !== null}
        value={stepAmountValue(step)}
        onText={(text) => {
          const refusal = stepAmountProblem(text, unit);
          refuse(refusal);
          if (refusal === null) onChange(stepWithAmount(step, text, unit));
        }}
      />
      <select
        aria-label="Unit"
        value={unit}
        onChange={(event) => {
          refuse(null);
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
      <FieldMessage id={`${row}-problem`} text={problem ?? undefined} />
    </div>
  );
}
