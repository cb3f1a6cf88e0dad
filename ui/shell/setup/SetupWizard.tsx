/**
 * The first-run setup: five short steps from the data source to a plan from the library. Each step's
 * check runs before anything of it is written; plan changes go through the root's undoable actions,
 * settings straight to the core, and the root reloads after every step so later steps see what was stored.
 */
import { type Dispatch, type KeyboardEvent, type MouseEvent, type SetStateAction, useId, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { Activity } from '../../engine/activities/activity';
import { parseDuration } from '../../engine/dates/durations';
import type { Plan, Settings } from '../../engine/types';
import { BrandMark } from '../../methods/BrandMark';
import { commands } from '../../platform/commands';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { useSingleRun } from '../../platform/hooks/useSingleRun';
import { errorText } from '../../platform/ipc';
import { WorkingButton } from '../../platform/widgets/WorkingButton';
import type { PlanActions } from '../../engine/viewInputs';
import { FitnessStep } from './FitnessStep';
import { fitnessDateProblem, fitnessStepWrites, hasReferenceResult, initialFitnessFields, resultRefusal } from './fitnessStep';
import { GoalStep } from './GoalStep';
import { goalDateProblem, goalStepChange, goalStepWrites, goalTargetProblem, initialGoalFields, raceDayPastKeptDays } from './goalStep';
import { PlanStep } from './PlanStep';
import { planProposal, proposedPlanChange } from './planProposal';
import { RoutineStep } from './RoutineStep';
import { initialMaxHrText, routineStepWrites } from './routineStep';
import { type WatchChoice, WatchStep } from './WatchStep';

export const wizardSteps = ['Your watch', 'Your goal', 'Your fitness', 'Heart rate & routine', 'Your plan'] as const;

const lastStep = wizardSteps.length - 1;

export interface SetupWizardProps {
  plan: Plan;
  activities: readonly Activity[];
  today: string;
  actions: PlanActions;
  onSync: (full: boolean) => void;
  syncing: boolean;
  measuredMaxHr: number | null;
  settings: Settings;
  onSaved: () => void;
  onDone: () => void;
}

/**
 * A step's handler answers the text of its failure, or null once everything of the step is written. A
 * write the store refused answers "": the banner already names the refusal, and the step stays.
 */
type StepHandler = () => Promise<string | null>;

export function SetupWizard(props: SetupWizardProps) {
  const { plan, activities, today, actions, settings, onSaved, onDone } = props;
  const [step, setStep] = useState(0);
  const [watch, setWatch] = useState<WatchChoice | null>(null);
  const [goal, setGoal] = useState(() => initialGoalFields(plan, today));
  const [fitness, setFitness] = useState(() => initialFitnessFields(settings, today));
  const [hasReference] = useState(() => hasReferenceResult(settings));
  // Until the person types in it, the field offers the stored or measured maximum: the measurement arrives
  // once the activity files are read, after the wizard opened.
  const [typedMaxHr, setMaxHr] = useState<string | null>(null);
  const maxHr = typedMaxHr ?? initialMaxHrText(settings, props.measuredMaxHr);
  const [commute, setCommute] = useState(() => String(plan.commute.kmPerWeek));
  const [error, setError] = useState('');
  // One handler at a time: a second press must not write a step (or a whole plan) twice.
  const [busy, setBusy] = useState(false);
  const creating = useSingleRun();

  const targetText = goal.target.trim();
  const targetS = targetText === '' ? null : parseDuration(targetText);
  const proposal = useMemo(
    () => planProposal({ plan, raceId: goal.raceId, distance: goal.distance, targetS, activities, today }),
    [plan, goal.raceId, goal.distance, targetS, activities, today],
  );

  const saveGoal: StepHandler = async () => {
    const dateFailure = goalDateProblem(goal, today);
    if (dateFailure !== null) return dateFailure;
    const result = goalStepWrites(plan, goal);
    if (!result.ok) return result.error;
    const change = goalStepChange(plan, result.writes);
    if (change && !(await actions.replacePart(change.before, change.after, change.label))) return '';
    const { raceId } = result.writes;
    setGoal((fields) => ({ ...fields, raceId }));
    return null;
  };
  const saveFitness: StepHandler = async () => {
    const result = fitnessStepWrites(fitness);
    if (!result.ok) return result.error;
    const dateFailure = fitnessDateProblem(fitness, today);
    if (dateFailure !== null) return dateFailure;
    // One write: a distance stored beside the time of an older result would give a wrong fitness figure.
    if (result.settings.length > 0) await commands.setSettings(result.settings);
    return null;
  };
  const saveRoutine: StepHandler = async () => {
    const result = routineStepWrites(plan, maxHr, commute, props.measuredMaxHr);
    if (!result.ok) return result.error;
    if (result.hrMax !== (settings.hr_max ?? '').trim()) await commands.setSetting('hr_max', result.hrMax);
    if (result.commuteKm !== null && !(await actions.setCommuteKm(result.commuteKm))) return '';
    return null;
  };
  const stepHandlers: StepHandler[] = [async () => null, saveGoal, saveFitness, saveRoutine];
  // A step's refusal answers the press of Next on the fields as they were then: any change makes it stale.
  const edited =
    <T,>(set: Dispatch<SetStateAction<T>>) =>
    (next: SetStateAction<T>) => {
      setError('');
      set(next);
    };
  // A date the step refuses (no day, a race day already past, a result still to come) keeps "Next"
  // disabled and says why at once, as every form does. A two-digit year still being typed is left alone:
  // leaving the field for "Next" finishes it. A race day too late for the plan says so under its own field.
  const raceDayRefusal = step === 1 && goal.dateEntry !== 'unfinished' ? goalDateProblem(goal, today) : null;
  const unreadDate =
    (raceDayRefusal !== raceDayPastKeptDays(goal) && raceDayRefusal) ||
    (step === 2 && fitness.mode === 'result' && fitness.dateEntry !== 'unfinished' && fitnessDateProblem(fitness, today)) ||
    null;
  // A value refused at its own field holds "Next" back too, rather than being refused again on its press.
  const fieldRefused =
    // Without a race day the step skips the race, and its target with it.
    (step === 1 && goal.date !== '' && (raceDayPastKeptDays(goal) !== null || goalTargetProblem(plan, goal) !== null)) ||
    (step === 2 && fitness.mode === 'result' && resultRefusal(fitness.distance, fitness.time) !== null) ||
    (step === 3 && !routineStepWrites(plan, maxHr, commute, props.measuredMaxHr).ok);
  const nextHeld = unreadDate !== null || fieldRefused;
  // Read by the hand-off below, in a commit after the press: kept before it, in the same commit.
  const held = useRef(nextHeld);
  useLayoutEffect(() => {
    held.current = nextHeld;
  });
  // The step's message line names the date field it refuses, for a screen reader on that field.
  const stepMessage = error || unreadDate;
  const stepMessageId = useId();
  const stepDateProblem = step === 1 ? goalDateProblem(goal, today) : step === 2 ? fitnessDateProblem(fitness, today) : null;
  const dateMessageId = stepMessage && stepMessage === stepDateProblem ? stepMessageId : undefined;

  async function run(work: () => Promise<void>) {
    setError('');
    setBusy(true);
    try {
      await work();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  }

  const finish = async () => {
    await commands.setSetting('onboarded', '1');
    onSaved();
    onDone();
  };
  // Next is disabled while its step is written and then replaced by the next step's (or the last step's
  // buttons); Back into the first step takes its own button away: the focus goes on to the main button
  // shown then, Next again when the step was refused.
  const stepNav = useRef<HTMLDivElement>(null);
  const handOffFocus = useFocusHandOff();
  // A step that opens with a refused value (a maximum offered from the files, out of bounds) holds Next: the
  // keyboard goes to that field instead. Next disabled while a step is written is no such hold.
  const handOffToMainButton = () =>
    handOffFocus(() => {
      const main = stepNav.current?.querySelector<HTMLButtonElement>('button.primary');
      return held.current ? document.querySelector<HTMLElement>('.onboarding [aria-invalid="true"]') : main;
    });
  const next = () => {
    handOffToMainButton();
    return run(async () => {
      const failure = await stepHandlers[step]();
      if (failure !== null) return setError(failure);
      onSaved();
      setStep((current) => Math.min(lastStep, current + 1));
    });
  };
  const back = () => {
    if (step === 1) handOffToMainButton();
    setError('');
    setStep(step - 1);
  };
  const createPlan = () =>
    creating.run(() =>
      run(async () => {
        if (proposal.kind !== 'plan') return;
        const change = proposedPlanChange(plan, proposal);
        // A refused plan keeps the step open; the banner names the refusal.
        if (await actions.replaceBlocks(change.before, change.after, `Plan for ${proposal.race.name}`)) await finish();
      }),
    );

  const dropSecondClick = (event: MouseEvent) => {
    if (event.detail < 2) return;
    event.preventDefault();
    event.stopPropagation();
  };
  const dropKeyRepeat = (event: KeyboardEvent) => {
    if (event.repeat) event.preventDefault();
  };

  return (
    <section className="view onboarding" aria-label="Setup">
      <div className="onboarding-head">
        <BrandMark size={56} title="Paceloom" />
        <div>
          <h2>Welcome to Paceloom</h2>
          <p className="muted">
            A few questions to set Paceloom up for you. Everything stays on this computer; you can change any answer
            later in Settings or Macro plan.
          </p>
        </div>
      </div>
      <ol className="onboarding-steps" aria-label="Setup steps">
        {wizardSteps.map((name, index) => (
          <li key={name} className={index === step ? 'active' : index < step ? 'done' : undefined} aria-current={index === step ? 'step' : undefined}>
            {name}
          </li>
        ))}
      </ol>
      <p className="sr-only" aria-live="polite">
        Step {step + 1} of {wizardSteps.length}: {wizardSteps[step]}
      </p>
      {step === 0 && (
        <WatchStep choice={watch} onChoose={edited(setWatch)} onSync={props.onSync} syncing={props.syncing} onImported={onSaved} />
      )}
      {step === 1 && <GoalStep plan={plan} today={today} fields={goal} onChange={edited(setGoal)} dateMessageId={dateMessageId} />}
      {step === 2 && (
        <FitnessStep fields={fitness} onChange={edited(setFitness)} hasReference={hasReference} today={today} dateMessageId={dateMessageId} />
      )}
      {step === 3 && (
        <RoutineStep
          maxHr={maxHr}
          onMaxHrChange={edited(setMaxHr)}
          measuredMaxHr={props.measuredMaxHr}
          commute={commute}
          onCommuteChange={edited(setCommute)}
          settings={settings}
          onSaved={onSaved}
        />
      )}
      {step === lastStep && <PlanStep proposal={proposal} />}
      <p id={stepMessageId} className="error-text" aria-live="polite">
        {stepMessage}
      </p>
      {/* The second click of a double-click, or a held key's repeat, lands on whatever took the pressed
          button's place: the next step's Next, or "Create my plan", on a step never seen. It belongs to
          the press before. */}
      <div className="row onboarding-nav" ref={stepNav} onClickCapture={dropSecondClick} onKeyDownCapture={dropKeyRepeat}>
        {step > 0 && (
          <button type="button" disabled={busy} onClick={back}>
            Back
          </button>
        )}
        {step < lastStep && (
          <button type="button" className="primary" disabled={busy || nextHeld} onClick={() => void next()}>
            Next
          </button>
        )}
        {step === lastStep && proposal.kind === 'plan' && (
          <>
            <WorkingButton className="primary" working={creating.running} workingText="Creating your plan…" disabled={busy} onClick={() => void createPlan()}>
              Create my plan
            </WorkingButton>
            <button type="button" disabled={busy} onClick={() => void run(finish)}>
              My coach will send me a plan
            </button>
          </>
        )}
        {step === lastStep && proposal.kind !== 'plan' && (
          <button type="button" className="primary" disabled={busy} onClick={() => void run(finish)}>
            Finish
          </button>
        )}
        <button type="button" className="link onboarding-skip" disabled={busy} onClick={() => void run(finish)}>
          Skip setup
        </button>
      </div>
    </section>
  );
}

