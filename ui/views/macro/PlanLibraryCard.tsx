import { useId, useMemo, useRef } from 'react';
import type { PlanningContext } from '../../engine/model/loadModel';
import type { Plan } from '../../engine/types';
import { MethodLink } from '../../methods/MethodLink';
import { PlanLibraryForm } from './PlanLibraryForm';
import { PlanLibrarySummary } from './PlanLibrarySummary';
import type { LibraryApplication } from '../../engine/library/planLibraryPlacement';
import { reasonInBrackets } from '../../engine/library/planLibrary';
import { type LibraryForm, type LibraryOutcome, keySessionsAtPeak, libraryRefused, libraryWarnings, upcomingRunRaces } from './planLibraryModel';
import { planDragType } from './timeline/planTimelineTypes';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { useTakesFocus } from '../../platform/hooks/useTakesFocus';
import { WorkingButton } from '../../platform/widgets/WorkingButton';

export interface PlanLibraryCardProps {
  plan: Plan;
  today: string;
  weekCtx?: PlanningContext;
  form: LibraryForm;
  /** The form's outcome, which the view previews on the timeline. */
  outcome: LibraryOutcome;
  /** True while a library plan is being stored, from this card or the preview banner. */
  applying: boolean;
  onFormChange: (form: LibraryForm) => void;
  onApply: (application: LibraryApplication, undoLabel: string) => void;
  onCancel: () => void;
}

/** A whole plan for a race from the library, previewed on the timeline until it is applied as one step. */
export function PlanLibraryCard({ plan, today, weekCtx, form, outcome, applying, onFormChange: setForm, onApply, onCancel }: PlanLibraryCardProps) {
  const root = useRef<HTMLElement>(null);
  useTakesFocus(root);
  // "Use it" goes once the suggested peak is the one in use: the keyboard goes on from the peak's field.
  const handOffFocus = useFocusHandOff();
  const races = useMemo(() => upcomingRunRaces(plan, today), [plan, today]);
  const { application, label, suggestion } = outcome;
  const keySessions = useMemo(
    () => (application && weekCtx ? keySessionsAtPeak(plan, application, weekCtx) : []),
    [application, plan, weekCtx],
  );

  const refused = libraryRefused(outcome);

  const undoLabel = `apply “${label}”`;
  const apply = () => {
    if (application) onApply(application, undoLabel);
  };
  const warnings = libraryWarnings(outcome);
  const startProblemId = useId();
  // While a two-digit year is still being typed, Apply stays pressable: the press leaves the field, which
  // makes the plan, and then applies it.
  const blocked = refused || (!application && !(form.mode === 'start' && form.startEntry === 'unfinished'));

  return (
    <section ref={root} className="card plan-library" aria-label="Plan library">
      <div className="chart-title">Plan library</div>
      <div className="chart-subtitle">Research-based plans for 5K to marathon. The timeline and checks above preview the result until you apply it.</div>
      <div
        className="library-handle"
        draggable
        title="Drag onto the Running lane to start the plan on that week"
        onDragStart={(event) => {
          event.dataTransfer.setData(planDragType, label);
          event.dataTransfer.effectAllowed = 'copy';
        }}
      >
        ⠿ Drag onto the timeline
      </div>
      <PlanLibraryForm
        form={form}
        races={races}
        peakKm={outcome.peakKm}
        startDescribedBy={outcome.startProblem === null ? undefined : startProblemId}
        onChange={setForm}
      />
      <p className="library-hint">
        <MethodLink method="peak-volume">Suggested peak</MethodLink>: <b>{suggestion.km}</b> km ({reasonInBrackets(suggestion.reason)}).
        {form.peakOverride !== null && form.peakOverride !== suggestion.km && (
          <>
            {' '}
            <button
              type="button"
              className="link"
              onClick={() => {
                handOffFocus(() => root.current?.querySelector<HTMLElement>('input[data-peak]') ?? null);
                setForm({ ...form, peakOverride: null });
              }}
            >
              Use it
            </button>
          </>
        )}
        {outcome.currentKm !== undefined && ` Current volume: ${outcome.currentKm} km/week (last 4 weeks).`}
      </p>
      {application && <PlanLibrarySummary application={application} emphasis={form.emphasis} keySessions={keySessions} />}
      {warnings.map((warning) => (
        <div key={warning} id={warning === outcome.startProblem ? startProblemId : undefined} className="banner banner-warning">
          {warning}
        </div>
      ))}
      <div className="row library-actions">
        <WorkingButton className="primary" working={applying} workingText="Applying…" disabled={blocked} onClick={apply}>
          Apply to timeline
        </WorkingButton>
        <button type="button" onClick={onCancel}>
          Cancel
        </button>
        <span className="muted small">Nothing is saved until you apply; then it's one step to undo.</span>
      </div>
    </section>
  );
}
