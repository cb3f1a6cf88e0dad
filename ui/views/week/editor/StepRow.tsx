import { formatPaceRange, zoneLabels, zonePace } from '../../../engine/paces/paces';
import type { StepKind, WorkoutStep, Zone } from '../../../engine/types';
import { NumberField } from '../../../platform/widgets/NumberField';
import { stepKindLabels } from '../../../engine/workouts/workout';
import { type StepUnit, stepAmountValue, stepUnit, stepWithAmount, stepWithUnit } from './editorState';

export const stepKinds: readonly StepKind[] = ['warmup', 'work', 'recovery', 'cooldown', 'steady'];
export const zoneOptions: readonly Zone[] = ['E', 'M', 'H', 'T', 'I', 'R', 'jog', 'test', 'hill'];

export interface StepRowProps {
  step: WorkoutStep;
  vdot: number;
  onChange: (step: WorkoutStep) => void;
  onRemove?: () => void;
}

/** One step of the workout: its kind, amount and unit, and zone with the zone's pace range. */
export function StepRow({ step, vdot, onChange, onRemove }: StepRowProps) {
  const unit = stepUnit(step);
  return (
    <div className="step-row">
      <select aria-label="Step type" value={step.kind} onChange={(event) => onChange({ ...step, kind: event.target.value as StepKind })}>
        {stepKinds.map((kind) => (
          <option key={kind} value={kind}>
            {stepKindLabels[kind]}
          </option>
        ))}
      </select>
      <NumberField aria-label="Amount" value={stepAmountValue(step)} onText={(text) => onChange(stepWithAmount(step, text, unit))} />
      <select aria-label="Unit" value={unit} onChange={(event) => onChange(stepWithUnit(step, event.target.value as StepUnit, vdot))}>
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
