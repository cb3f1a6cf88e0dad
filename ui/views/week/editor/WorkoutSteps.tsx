/**
 * The steps of the workout being edited: a row for each step, a repeat's count above the rows of its
 * steps, and the buttons that add a step or a repeat. Each row is keyed by its row id, not its place.
 */
import { useEffect, useId, useRef } from 'react';
import { formatTime } from '../../../engine/dates/durations';
import { roundTo } from '../../../engine/numbers/rounding';
import type { RepeatStep, Workout, WorkoutStep } from '../../../engine/types';
import { isRepeat, workoutTotals } from '../../../engine/workouts/workout';
import { newRepeat, newStep, repeatCountRule } from './editorState';
import type { RowId, StepPlace } from './rowIds';
import { samePlaceAfterRemoval } from '../../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../../platform/hooks/useFocusHandOff';
import { useLatest } from '../../../platform/hooks/useLatest';
import { NumberValueField } from '../../../platform/widgets/NumberValueField';
import { StepRow, type StepRowProps } from './StepRow';

interface WorkoutStepsProps {
  workout: Workout;
  /** Each step's row id, in step order: a row keeps what was typed in it while rows before it go. */
  rowIds: readonly RowId[];
  vdot: number;
  onChange: (workout: Workout) => void;
  onRemove: (place: StepPlace) => void;
  onAdd: (step: WorkoutStep | RepeatStep) => void;
  onRefused: StepRowProps['onRefused'];
}

/** The buttons that remove a step or a repeat (the only link buttons among the rows), and a step's alone. */
const removeButtons = 'button.link';
const stepRemoveButtons = 'button[aria-label="Remove step"]';

export function WorkoutSteps({ workout, rowIds, vdot, onChange, onRemove: removeAt, onAdd, onRefused }: WorkoutStepsProps) {
  const totals = workoutTotals(workout, vdot);
  // A removed step or repeat takes its remove button with it: the focus goes to the remove button now in
  // its place, or the one before it, or "Add step" once none is left. After a step, only a step's: a second
  // Enter must not take a whole repeat.
  const rows = useRef<HTMLDivElement>(null);
  const addStep = useRef<HTMLButtonElement>(null);
  const handOffFocus = useFocusHandOff();
  const onRemove = (place: StepPlace) => {
    const pressed = document.activeElement;
    const kind = pressed?.matches(stepRemoveButtons) ? stepRemoveButtons : removeButtons;
    const samePlace = samePlaceAfterRemoval(rows.current, kind, pressed);
    handOffFocus(() => samePlace() ?? addStep.current);
    removeAt(place);
  };
  const setStep = (index: number, step: WorkoutStep | RepeatStep) => onChange({ steps: workout.steps.map((old, i) => (i === index ? step : old)) });
  return (
    <section>
      <div className="section-title">
        Steps{' '}
        <span className="small muted num">
          {roundTo(totals.distanceM / 1000, 1).toFixed(1)} km · {formatTime(totals.durationS)}
        </span>
      </div>
      <div ref={rows} className="editor-steps">
        {workout.steps.map((step, index) =>
          isRepeat(step) ? (
            <RepeatRows
              key={rowIds[index].id}
              repeat={step}
              innerIds={rowIds[index].inner}
              vdot={vdot}
              onChange={(next) => setStep(index, next)}
              onRemove={() => onRemove({ index })}
              onRemoveStep={(inner) => onRemove({ index, inner })}
              onRefused={onRefused}
            />
          ) : (
            <StepRow
              key={rowIds[index].id}
              step={step}
              vdot={vdot}
              onChange={(next) => setStep(index, next)}
              onRefused={onRefused}
              onRemove={() => onRemove({ index })}
            />
          ),
        )}
      </div>
      <div className="row">
        <button ref={addStep} type="button" onClick={() => onAdd(newStep)}>
          Add step
        </button>
        <button type="button" onClick={() => onAdd(newRepeat)}>
          Add repeat
        </button>
      </div>
    </section>
  );
}

interface RepeatRowsProps {
  repeat: RepeatStep;
  /** The row id of each step inside the repeat, in step order. */
  innerIds: readonly number[];
  vdot: number;
  onChange: (repeat: RepeatStep) => void;
  onRemove: () => void;
  onRemoveStep: (inner: number) => void;
  onRefused: StepRowProps['onRefused'];
}

function RepeatRows({ repeat, innerIds, vdot, onChange, onRemove, onRemoveStep, onRefused }: RepeatRowsProps) {
  const row = useId();
  const latestOnRefused = useLatest(onRefused);
  useEffect(() => () => latestOnRefused.current(row, false), [latestOnRefused, row]);
  const setInner = (index: number, step: WorkoutStep) => onChange({ ...repeat, steps: repeat.steps.map((old, i) => (i === index ? step : old)) });
  return (
    <div className="editor-repeat">
      <div className="row">
        <NumberValueField
          aria-label="Repeat count"
          rule={repeatCountRule}
          value={repeat.times}
          onRefusal={(refusal) => onRefused(row, refusal !== null)}
          onValue={(times) => times !== null && onChange({ ...repeat, times })}
        />
        <span>×</span>
        <button type="button" className="link" onClick={onRemove}>
          Remove
        </button>
      </div>
      {repeat.steps.map((step, index) => (
        <StepRow
          key={innerIds[index]}
          step={step}
          vdot={vdot}
          onChange={(next) => setInner(index, next)}
          onRefused={onRefused}
          onRemove={repeat.steps.length > 1 ? () => onRemoveStep(index) : undefined}
        />
      ))}
    </div>
  );
}
