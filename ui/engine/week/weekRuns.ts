/**
 * The runs of one generated week: the block's template fitted to the week's volume and run count, a test
 * in a test week, the runs before a race kept, each slot built into a session with a workout, and the easy
 * runs resized once so that the week's km meet the plan.
 */
import { buildSession } from '../workouts/buildSession';
import { addDays, weeksBetween } from '../dates/dates';
import { plannedLongRunKm } from './longRunProgression';
import type { PlanningContext } from '../model/loadModel';
import { paceMid, trainingPaces } from '../paces/paces';
import { blockAt, blockWeeklyKm, isCutbackWeek } from '../plan/plan';
import { blockPhase, blockStage, longRunCapKm, planLevel } from '../plan/planLevel';
import { roundHalf, roundHalfUp, roundTo } from '../numbers/rounding';
import { adjustRunCount, fitRunsPerWeek, resolveSessionType } from './runCount';
import type { SessionSpec } from '../workouts/sessionParts';
import { sessionLoad } from '../workouts/sessionLoad';
import type { Block, Plan, Session, SessionChoice, SessionType } from '../types';
import type { TemplateSlot } from './templateSlot';
import { blockTemplate, rideTemplates, weekTemplates } from './weekTemplates';
import { workoutTotals } from '../workouts/workout';

/** A focus week keeps at least this many km per run on average. */
export const minKmPerRun = 6;
const minRunKm = 3;
const fillTypes: readonly SessionType[] = ['easy', 'recovery', 'strides'];
const thursday = 3;
const tuesday = 1;

/** One run of the week before it is built. */
interface PlannedRun {
  day: number;
  type: SessionType;
  dayKm: number;
  share: number;
}

export interface RunWeek {
  plan: Plan;
  block: Block;
  monday: string;
  context: PlanningContext;
  choices: Readonly<Record<string, SessionChoice>>;
  /** Day index of the week's run-lane race, or undefined. */
  raceDay?: number;
}

interface WeekFrame {
  weekIndex: number;
  weekKm: number;
  sessionBase: Omit<SessionSpec, 'dayKm'>;
  easyPace: number;
}

function frameOf(week: RunWeek): WeekFrame {
  const { block, monday, context } = week;
  const weekIndex = weeksBetween(block.startWeek, monday);
  const weekKm = blockWeeklyKm(block)[weekIndex];
  const sessionBase: Omit<SessionSpec, 'dayKm'> = {
    progress: block.weeks === 1 ? 1 : weekIndex / (block.weeks - 1),
    cutback: isCutbackWeek(block, weekIndex),
    blockKind: block.kind,
    weekIndex,
    vdot: context.vdot,
    weekKm,
  };
  if (block.focus) {
    sessionBase.focus = block.focus;
    sessionBase.stage = blockStage(block);
    if (block.kind !== 'taper') sessionBase.phase = blockPhase(block);
    sessionBase.band = planLevel(block.focus.distance, block.peakKm);
  }
  return { weekIndex, weekKm, sessionBase, easyPace: paceMid(trainingPaces(context.vdot).E) };
}

function rideDays(plan: Plan, monday: string): number[] {
  const rideBlock = blockAt(plan, 'ride', monday);
  return (rideBlock ? rideTemplates[rideBlock.kind] ?? [] : []).map((slot) => slot.day);
}

function weekSlots(week: RunWeek, frame: WeekFrame): TemplateSlot[] {
  const { block } = week;
  const template = blockTemplate(block, weekTemplates[block.kind]);
  let slots = adjustRunCount(block, template, frame.weekKm, frame.easyPace, rideDays(week.plan, week.monday));
  const explicitCount = block.runsPerWeek || block.focus?.runsPerWeek;
  if (block.focus && !explicitCount && slots.length > 3 && frame.weekKm / slots.length < minKmPerRun) {
    slots = fitRunsPerWeek(slots, Math.floor(frame.weekKm / minKmPerRun));
  }
  return week.context.testWeeks.has(week.monday) ? withTest(slots) : slots;
}

// The test takes Thursday's run, else Tuesday's, else it is added on Thursday without a share of the km.
function withTest(slots: TemplateSlot[]): TemplateSlot[] {
  const testDay = slots.some((slot) => slot.day === thursday) ? thursday : tuesday;
  if (!slots.some((slot) => slot.day === testDay)) return [...slots, { day: thursday, type: 'test', share: 0 }];
  return slots.map((slot) => (slot.day === testDay ? { ...slot, type: 'test' } : slot));
}

function plannedRuns(week: RunWeek, frame: WeekFrame, slots: TemplateSlot[]): PlannedRun[] {
  const { block, plan, context } = week;
  const focus = block.focus;
  const longCap = focus ? longRunCapKm(focus.distance, planLevel(focus.distance, block.peakKm), frame.easyPace) : Infinity;
  const progressionKm = focus?.distance === 'marathon' ? plannedLongRunKm(plan, block, frame.weekIndex, context) : null;
  return slots
    .filter((slot) => week.raceDay === undefined || slot.day < week.raceDay)
    .map((slot) => {
      const slotKm = slot.share * frame.weekKm;
      const isLong = slot.type === 'long';
      const dayKm =
        isLong && progressionKm !== null ? progressionKm : roundHalf(Math.max(minRunKm, Math.min(slotKm, isLong ? longCap : Infinity)));
      return { day: slot.day, type: resolveSessionType(slot.type, frame.weekIndex, slotKm), dayKm, share: slot.share };
    });
}

function buildRun(week: RunWeek, frame: WeekFrame, run: PlannedRun): Session {
  const id = `${week.monday}:run:${run.day}:${run.type}`;
  const sessionBase: SessionSpec = { ...frame.sessionBase, dayKm: run.dayKm };
  const choice = Object.hasOwn(week.choices, id) ? week.choices[id] : undefined;
  const type = choice?.type ?? run.type;
  const draft = choice
    ? buildSession(choice.type, { ...sessionBase, formatIndex: choice.format, longVariant: choice.long })
    : buildSession(run.type, sessionBase);
  const totals = workoutTotals(draft.workout, week.context.vdot);
  const date = addDays(week.monday, run.day);
  const session: Session = {
    id,
    date,
    plannedDate: date,
    sport: 'run',
    type,
    title: draft.title,
    km: roundTo(totals.distanceM / 1000, 1),
    durationS: roundHalfUp(totals.durationS),
    load: 0,
    workout: draft.workout,
    blockId: week.block.id,
  };
  if (draft.note !== undefined) session.note = draft.note;
  if (choice) session.chosen = true;
  session.load = roundHalfUp(sessionLoad(session, week.context));
  return session;
}

// In a race week only the runs before the race count, with their part of the week's km.
function fillTarget(frame: WeekFrame, runs: PlannedRun[], raceWeek: boolean): number {
  if (!raceWeek) return frame.weekKm;
  const shares = runs.reduce((sum, run) => sum + run.share, 0);
  return shares === 0 ? frame.weekKm : frame.weekKm * shares;
}

// Rounding every run to half a km and the workouts' own lengths leave the week off its km; the easy runs
// absorb the difference in proportion to their size.
function correctFill(runs: PlannedRun[], sessions: Session[], target: number): PlannedRun[] | undefined {
  const isFill = runs.map((_, i) => fillTypes.includes(sessions[i].type));
  const fillKm = runs.reduce((sum, run, i) => (isFill[i] ? sum + run.dayKm : sum), 0);
  const builtKm = sessions.reduce((sum, session) => sum + session.km, 0);
  const difference = target - builtKm;
  if (fillKm <= 0 || Math.abs(difference) < 0.5 - 1e-9) return undefined;
  return runs.map((run, i) =>
    isFill[i] ? { ...run, dayKm: Math.max(minRunKm, roundHalf(run.dayKm + (difference * run.dayKm) / fillKm)) } : run,
  );
}

/**
 * The run `id` of the week with each of `options` chosen for it, as `weekRuns` builds it with that choice
 * added to `week.choices`: the week is laid out once for all of them. A run the week resizes (an easy
 * run, which absorbs the week's rounding) is built with its whole week.
 */
export function runWithEachChoice(week: RunWeek, id: string, options: readonly SessionChoice[]): (Session | undefined)[] {
  const frame = frameOf(week);
  const runs = frame.weekKm > 0 ? plannedRuns(week, frame, weekSlots(week, frame)) : [];
  const run = runs.find((planned) => `${week.monday}:run:${planned.day}:${planned.type}` === id);
  return options.map((option) => {
    const chosen = { ...week, choices: { ...week.choices, [id]: option } };
    if (!run || fillTypes.includes(option.type)) return weekRuns(chosen).find((session) => session.id === id);
    return buildRun(chosen, frame, run);
  });
}

/** The run sessions of a week in which the block is in force. */
export function weekRuns(week: RunWeek): Session[] {
  const frame = frameOf(week);
  // A week set to 0 km is a week off running: no run, not even the shortest one, nor a test.
  if (!(frame.weekKm > 0)) return [];
  const runs = plannedRuns(week, frame, weekSlots(week, frame));
  const sessions = runs.map((run) => buildRun(week, frame, run));
  const corrected = correctFill(runs, sessions, fillTarget(frame, runs, week.raceDay !== undefined));
  return corrected ? corrected.map((run) => buildRun(week, frame, run)) : sessions;
}
