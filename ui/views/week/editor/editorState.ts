/**
 * What the step editor holds while the athlete edits one session, and the pure changes it makes:
 * a step's amount and unit, a repeat's count, steps added and removed with their rows' ids, the
 * automatic title, whether Save has anything to save, and the patch Save hands on.
 *
 * @example
 *   stepWithUnit({ kind: 'work', zone: 'I', distanceM: 1000 }, 'min', vdot).durationS === 300  // at 300 s/km
 *   readNumberField('140', repeatCountRule).ok === false  // never 99
 */
import { flattenSteps, isRepeat, stepDistanceM, workoutTotals } from '../../../engine/workouts/workout';
import { describeWorkout } from '../../../engine/workouts/describeWorkout';
import { type NumberRule, numberBoundText, numberBounds, readNumberField, refusalOf } from '../../../engine/numbers/fieldBounds';
import { roundHalfUp, roundTo } from '../../../engine/numbers/rounding';
import type { RepeatStep, Session, SessionEdit, SessionType, Workout, WorkoutStep } from '../../../engine/types';
import { type RowIds, rowIdsOf, type StepPlace, withoutPlace, withoutRowId, withRowIdAdded } from './rowIds';
import { stepPaceMid } from './stepText';

export type StepUnit = 'km' | 'min';

export interface EditorState {
  title: string;
  workout: Workout | null;
  /** The workout's rows' ids, in step order. */
  rowIds: RowIds;
  kmText: string;
  /** The km text as its field was last focused: what a refused text stands for in a title naming the km. */
  kmBefore: string;
  minutesText: string;
  /** The athlete typed in the title since the editor opened or last reset: no automatic title. */
  titleTyped: boolean;
}

export const newStep: WorkoutStep = { kind: 'steady', zone: 'E', distanceM: 2000 };
export const newRepeat: RepeatStep = {
  kind: 'repeat',
  times: 4,
  steps: [
    { kind: 'work', zone: 'I', distanceM: 1000 },
    { kind: 'recovery', zone: 'jog', distanceM: 400 },
  ],
};

/**
 * Minutes as the fields show them: to the hundredth, so that a typed 12.5 or 2.5 comes back as typed
 * rather than as a whole minute the store never held.
 */
const minutesShown = (seconds: number) => roundTo(seconds / 60, 2);
const minutesOf = (session: Session) => minutesShown(session.durationS);
/** A session's km as the field shows it: to the metre, the field's own limit. */
const kmOf = (session: Session) => roundTo(session.km, numberBounds.sessionKm.decimals);

export function editorStateOf(session: Session): EditorState {
  return {
    title: session.title,
    workout: session.workout ?? null,
    rowIds: rowIdsOf(session.workout ?? null),
    kmText: String(kmOf(session)),
    kmBefore: String(kmOf(session)),
    minutesText: String(minutesOf(session)),
    titleTyped: false,
  };
}

export const sessionKmRule: NumberRule = { label: 'km', bound: numberBounds.sessionKm };
export const sessionMinutesRule: NumberRule = { label: 'Minutes', bound: numberBounds.sessionMinutes };
export const repeatCountRule: NumberRule = { label: 'Repeat count', bound: numberBounds.repeatCount };

/** A session's typed km or minutes; only for a text its rule accepts. */
function acceptedNumber(text: string, rule: NumberRule): number {
  const reading = readNumberField(text, rule);
  return reading.ok && reading.value !== null ? reading.value : 0;
}

export const stepUnit = (step: WorkoutStep): StepUnit => (step.distanceM !== undefined ? 'km' : 'min');

/** The amount field's value: km with the step's distance, else its minutes. */
export function stepAmountValue(step: WorkoutStep): number {
  return step.distanceM !== undefined ? step.distanceM / 1000 : minutesShown(step.durationS ?? 0);
}

/** What a step's amount may be in a unit. */
export function stepAmountRule(unit: StepUnit): NumberRule {
  return { label: `Amount (${unit})`, bound: unit === 'km' ? numberBounds.stepKm : numberBounds.stepMinutes };
}

/** The step with an amount its rule accepted. */
export function stepWithAmount(step: WorkoutStep, value: number, unit: StepUnit): WorkoutStep {
  const { kind, zone } = step;
  // The rule's decimals are what these hold: whole metres, and a hundredth of a minute in tenths of a second.
  return unit === 'km' ? { kind, zone, distanceM: roundHalfUp(value * 1000) } : { kind, zone, durationS: roundTo(value * 60, 1) };
}

/** The same step measured the other way, keeping its size at the zone's middle pace. */
export function stepWithUnit(step: WorkoutStep, unit: StepUnit, vdot: number): WorkoutStep {
  if (unit === stepUnit(step)) return step;
  const { kind, zone } = step;
  if (unit === 'km') return { kind, zone, distanceM: roundHalfUp(stepDistanceM(step, vdot) / 100) * 100 };
  const seconds = ((step.distanceM ?? 0) / 1000) * stepPaceMid(step, vdot);
  return { kind, zone, durationS: roundHalfUp(seconds / 60) * 60 };
}

/** Rides and commutes are named after their km ("Ride 50 km", "Commute 18 km"). */
const kmTitlePrefixes: Partial<Record<SessionType, string>> = { ride: 'Ride', commute: 'Commute' };

/** The editor as the km field takes the focus: a typing starts there. */
export const withKmFocused = (state: EditorState): EditorState => ({ ...state, kmBefore: state.kmText });

/**
 * The editor with the km typed: a ride's or a commute's title that names its km follows the km the field
 * stands for, so the card never reads "Ride 50 km" beside 30 km; a typed title, or one that names no km,
 * stays. A refused text stands for the km from before this typing (`kmBefore`), not for its last accepted
 * prefix ("7" of a refused "7,5").
 */
export function withKmText(state: EditorState, kmText: string, session: Session): EditorState {
  const prefix = kmTitlePrefixes[session.type];
  const typedKm = readNumberField(kmText, sessionKmRule);
  const standsKm = typedKm.ok ? typedKm : readNumberField(state.kmBefore, sessionKmRule);
  const namesKm = prefix !== undefined && new RegExp(`^${prefix} \\d+(\\.\\d+)? km$`).test(state.title);
  if (state.titleTyped || !namesKm || !standsKm.ok || standsKm.value === null) return { ...state, kmText };
  return { ...state, kmText, title: `${prefix} ${standsKm.value} km` };
}

const sameWorkout = (a: Workout | null, b: Workout | undefined) => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

/** Whether the session was only moved to another day: the editor's fields keep their values. */
export function onlyMoved(before: Session, after: Session): boolean {
  const sameFields = before.title === after.title && before.km === after.km && before.durationS === after.durationS;
  return before.date !== after.date && sameFields && sameWorkout(before.workout ?? null, after.workout);
}

/**
 * The editor after a change of the workout that keeps its steps in place: a run is renamed after it
 * unless its title was typed. A workout changed back to the session's own takes back the session's title,
 * so undoing a change by hand leaves nothing to save even where the plan's title is not the automatic one.
 */
export function withWorkout(state: EditorState, workout: Workout, session: Session, vdot: number): EditorState {
  if (session.sport !== 'run' || state.titleTyped) return { ...state, workout };
  const title = sameWorkout(workout, session.workout) ? session.title : describeWorkout(session.type, workout, vdot);
  return { ...state, workout, title };
}

const withoutInnerStep = (step: WorkoutStep | RepeatStep, inner: number) =>
  isRepeat(step) ? { ...step, steps: step.steps.filter((_, at) => at !== inner) } : step;

/** The editor without the step at a place, whose row id goes with it. */
export function withStepRemoved(state: EditorState, place: StepPlace, session: Session, vdot: number): EditorState {
  if (!state.workout) return state;
  const workout = { steps: withoutPlace(state.workout.steps, place, withoutInnerStep) };
  return withWorkout({ ...state, rowIds: withoutRowId(state.rowIds, place) }, workout, session, vdot);
}

/** The editor with a step or a repeat added at the end, under a new row id. */
export function withStepAdded(state: EditorState, step: WorkoutStep | RepeatStep, session: Session, vdot: number): EditorState {
  if (!state.workout) return state;
  const rowIds = withRowIdAdded(state.rowIds, isRepeat(step) ? step.steps.length : 0);
  return withWorkout({ ...state, rowIds }, { steps: [...state.workout.steps, step] }, session, vdot);
}

function changesSession(state: EditorState, session: Session): boolean {
  if (state.title.trim() !== session.title) return true;
  if (state.workout) return !sameWorkout(state.workout, session.workout);
  if (session.type !== 'gym' && acceptedNumber(state.kmText, sessionKmRule) !== kmOf(session)) return true;
  return acceptedNumber(state.minutesText, sessionMinutesRule) !== minutesOf(session);
}

// A workout's total is no typed text: only its size can be refused.
export const totalKmRefusedText = numberBoundText("The session's km", { min: 0, max: numberBounds.sessionKm.max });
export const totalMinutesRefusedText = numberBoundText("The session's minutes", { min: 0, max: numberBounds.sessionMinutes.max });

/**
 * Each step within its bound can still add up to a session no field would take (99 × 200 km): the
 * workout's totals, repeats expanded, are held to the bounds of the session's own km and minutes.
 */
function workoutRefusals(workout: Workout, vdot: number): { km: string | null; minutes: string | null } {
  const { distanceM, durationS } = workoutTotals(workout, vdot);
  return {
    km: distanceM / 1000 > numberBounds.sessionKm.max ? totalKmRefusedText : null,
    minutes: durationS / 60 > numberBounds.sessionMinutes.max ? totalMinutesRefusedText : null,
  };
}

/**
 * The refusals of the km and minutes typed for a session, or of its workout's totals (null where fine). An
 * emptied field is refused too: saving it as 0 would store a number the field never showed.
 */
export function amountRefusals(state: EditorState, session: Session, vdot: number): { km: string | null; minutes: string | null } {
  if (state.workout) return workoutRefusals(state.workout, vdot);
  return {
    km: session.type === 'gym' ? null : refusalOf(readNumberField(state.kmText, sessionKmRule)),
    minutes: refusalOf(readNumberField(state.minutesText, sessionMinutesRule)),
  };
}

export const blankTitleText = 'Give the session a title.';

/** Why the typed title is refused, or null: a blank one would leave the card nameless. */
export function titleRefusal(state: EditorState): string | null {
  return state.title.trim() === '' ? blankTitleText : null;
}

export function canSave(state: EditorState, session: Session, vdot: number): boolean {
  if (titleRefusal(state) !== null) return false;
  const refusals = amountRefusals(state, session, vdot);
  if (refusals.km !== null || refusals.minutes !== null) return false;
  if (state.workout && flattenSteps(state.workout).length === 0) return false;
  return changesSession(state, session);
}

export function editorPatch(state: EditorState, session: Session): SessionEdit {
  const title = state.title.trim();
  if (state.workout) return { title, workout: state.workout };
  // Minutes and km left as shown keep the stored values: what the fields round is not the store's value.
  const minutes = acceptedNumber(state.minutesText, sessionMinutesRule);
  const km = acceptedNumber(state.kmText, sessionKmRule);
  return {
    title,
    km: session.type === 'gym' ? 0 : km === kmOf(session) ? session.km : km,
    durationS: minutes === minutesOf(session) ? session.durationS : roundTo(minutes * 60, 1),
  };
}

/** The sum of every step's distance, repeats expanded, in km. */
export function workoutKm(workout: Workout, vdot: number): number {
  return flattenSteps(workout).reduce((sum, step) => sum + stepDistanceM(step, vdot), 0) / 1000;
}
