import { useCallback, useEffect, useRef, useState } from 'react';
import { formatDate } from '../../../engine/dates/dates';
import { roundTo } from '../../../engine/numbers/rounding';
import type { RepeatStep, Session, SessionEdit, Workout, WorkoutStep } from '../../../engine/types';
import { amountRefusals, canSave, editorPatch, type EditorState, editorStateOf, onlyMoved, sessionKmRule, sessionMinutesRule, titleRefusal, withKmFocused, withKmText, withStepAdded, withStepRemoved, withWorkout, workoutKm } from './editorState';
import { NumberField } from '../../../platform/widgets/NumberField';
import { TypedField } from '../../../platform/widgets/TypedField';
import type { StepPlace } from './rowIds';
import { useEscapeLayer } from '../../../platform/hooks/useEscapeLayer';
import { useTakesFocus } from '../../../platform/hooks/useTakesFocus';
import { WorkoutSteps } from './WorkoutSteps';

export interface SessionEditorProps {
  session: Session;
  vdot: number;
  /** True once stored: the editor then closes; a refused save keeps it open with what was typed. */
  onSave: (patch: SessionEdit) => Promise<boolean>;
  onReset: () => void;
  onDelete: () => void;
  onClose: () => void;
  /** What takes the focus back on closing when the button that opened the editor is gone. */
  focusAfter?: () => HTMLElement | null | undefined;
}

function headLine(session: Session): string {
  let line = formatDate(session.date);
  if (session.date !== session.plannedDate) line += ` · moved from ${formatDate(session.plannedDate)}`;
  if (session.edited) line += ' · edited';
  if (session.added) line += ' · added by you';
  return line;
}

/** Edits one session's title and steps (or distance and minutes); Save hands the patch to the week. */
export function SessionEditor({ session, vdot, onSave, onReset, onDelete, onClose, focusAfter }: SessionEditorProps) {
  const root = useRef<HTMLElement>(null);
  useTakesFocus(root, { fallback: focusAfter });
  useEscapeLayer('layer', true, onClose);
  const [held, setHeld] = useState(session);
  const [state, setState] = useState<EditorState>(() => editorStateOf(session));
  // From a press on Save on, the fields keep what was typed: the week shows the saved session at once and
  // the stored one again if the store refuses it, and neither may replace the typed values. Reset lets go.
  const [typedKept, setTypedKept] = useState(false);
  // Otherwise every new session given starts the fields afresh, but for one only moved to another day
  // (dragged while its editor is open): that leaves what was typed.
  if (held !== session) {
    setHeld(session);
    if (!typedKept && !onlyMoved(held, session)) setState(editorStateOf(session));
  }
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const [saving, setSaving] = useState(false);
  const save = async () => {
    setTypedKept(true);
    setSaving(true);
    const stored = await onSave(editorPatch(state, session));
    if (!mounted.current) return;
    setSaving(false);
    if (stored) onClose();
  };
  const reset = () => {
    setTypedKept(false);
    onReset();
  };
  const setWorkout = (workout: Workout) => setState((current) => withWorkout(current, workout, session, vdot));
  const removeStep = (place: StepPlace) => setState((current) => withStepRemoved(current, place, session, vdot));
  const addStep = (step: WorkoutStep | RepeatStep) => setState((current) => withStepAdded(current, step, session, vdot));
  // Step rows whose typed amount is refused: the workout keeps their last amounts, and cannot be saved.
  const [refusedRows, setRefusedRows] = useState<ReadonlySet<string>>(new Set());
  const setRowRefused = useCallback((row: string, refused: boolean) => {
    setRefusedRows((current) => {
      if (current.has(row) === refused) return current;
      const next = new Set(current);
      if (refused) next.add(row);
      else next.delete(row);
      return next;
    });
  }, []);
  const { workout } = state;
  const refusals = amountRefusals(state, session, vdot);

  return (
    <section ref={root} className="card session-editor" aria-label={`Edit ${session.title}`}>
      <div className="detail-head">
        <div>
          <h3 className="detail-title">{session.title}</h3>
          <div className="small muted">{headLine(session)}</div>
        </div>
        <div className="detail-controls">
          {(session.edited || session.added) && (
            <button type="button" title={session.added ? 'Remove this added session' : 'Back to the generated session'} onClick={reset}>
              Reset
            </button>
          )}
          <button type="button" className="danger" onClick={onDelete}>
            Delete
          </button>
          <button type="button" title="Back to the session without saving" onClick={onClose}>
            Cancel
          </button>
        </div>
      </div>
      <TypedField
        caption="Title"
        labelClassName="editor-field"
        text={state.title}
        refusal={titleRefusal(state)}
        onText={(title) => setState({ ...state, title, titleTyped: true })}
      />
      {workout ? (
        <WorkoutSteps
          workout={workout}
          rowIds={state.rowIds.rows}
          vdot={vdot}
          onChange={setWorkout}
          onRemove={removeStep}
          onAdd={addStep}
          onRefused={setRowRefused}
        />
      ) : (
        <div className="editor-totals">
          {session.type !== 'gym' && (
            <NumberField
              caption="km"
              labelClassName="editor-field"
              rule={sessionKmRule}
              text={state.kmText}
              onFocus={() => setState(withKmFocused)}
              onText={(kmText) => setState(withKmText(state, kmText, session))}
            />
          )}
          <NumberField
            caption="Minutes"
            labelClassName="editor-field"
            rule={sessionMinutesRule}
            text={state.minutesText}
            onText={(minutesText) => setState({ ...state, minutesText })}
          />
        </div>
      )}
      <div className="editor-foot">
        <button type="button" className="primary" disabled={saving || refusedRows.size > 0 || !canSave(state, session, vdot)} onClick={() => void save()}>
          Save
        </button>
        {workout && <span className="small muted num">≈ {roundTo(workoutKm(workout, vdot), 1)} km</span>}
      </div>
      {workout && refusals.km && <p className="error-text field-message">{refusals.km}</p>}
      {workout && refusals.minutes && <p className="error-text field-message">{refusals.minutes}</p>}
    </section>
  );
}
