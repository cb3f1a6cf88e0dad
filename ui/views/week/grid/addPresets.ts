/**
 * The sessions the "+ Add" menu of a day offers, and the session a preset becomes on that day of the
 * week: a run built for the week's running block, or a plain gym or ride session.
 *
 * @example
 *   presetSession('ride', 50, { plan, monday, day: 2, context }).durationS ≈ 6,667
 */
import { addDays, weeksBetween } from '../../../engine/dates/dates';
import type { PlanningContext } from '../../../engine/model/loadModel';
import { roundHalfUp, roundTo } from '../../../engine/numbers/rounding';
import { blockAt, isCutbackWeek, newId } from '../../../engine/plan/plan';
import type { Plan, Session, SessionType } from '../../../engine/types';
import { buildSession } from '../../../engine/workouts/buildSession';
import { sessionLoad } from '../../../engine/workouts/sessionLoad';
import { workoutTotals } from '../../../engine/workouts/workout';

export interface AddPreset {
  type: SessionType;
  label: string;
  km: number;
}

export const addSessionPresets: readonly AddPreset[] = [
  { type: 'easy', label: 'Easy run', km: 10 },
  { type: 'recovery', label: 'Recovery run', km: 6 },
  { type: 'strides', label: 'Easy + strides', km: 8 },
  { type: 'long', label: 'Long run', km: 20 },
  { type: 'intervals', label: 'Intervals', km: 12 },
  { type: 'threshold', label: 'Threshold', km: 13 },
  { type: 'marathonPace', label: 'Marathon pace', km: 16 },
  { type: 'repetitions', label: 'Repetitions', km: 11 },
  { type: 'hills', label: 'Hill repeats', km: 11 },
  { type: 'hillSprints', label: 'Easy + hill sprints', km: 9 },
  { type: 'fartlek', label: 'Fartlek', km: 11 },
  { type: 'progression', label: 'Progression run', km: 14 },
  { type: 'test', label: 'Fitness test', km: 0 },
  { type: 'gym', label: 'Gym', km: 0 },
  { type: 'ride', label: 'Ride', km: 50 },
];

const rideKmPerHour = 27;

export interface PresetDay {
  plan: Plan;
  monday: string;
  /** Monday 0 … Sunday 6. */
  day: number;
  context: PlanningContext;
}

type Draft = Omit<Session, 'load'>;

function runDraft(type: SessionType, km: number, { plan, monday, context }: PresetDay, base: Pick<Session, 'id' | 'date' | 'plannedDate'>): Draft {
  const block = blockAt(plan, 'run', monday);
  const weekIndex = block ? weeksBetween(block.startWeek, monday) : 0;
  const draft = buildSession(type, {
    dayKm: km,
    progress: block && block.weeks > 1 ? weekIndex / (block.weeks - 1) : 0.5,
    cutback: block ? isCutbackWeek(block, weekIndex) : false,
    blockKind: block?.kind ?? 'base',
    weekIndex,
    vdot: context.vdot,
  });
  const totals = workoutTotals(draft.workout, context.vdot);
  return {
    ...base,
    sport: 'run',
    type,
    title: draft.title,
    workout: draft.workout,
    ...(draft.note ? { note: draft.note } : {}),
    km: roundTo(totals.distanceM / 1000, 1),
    durationS: roundHalfUp(totals.durationS),
  };
}

export function presetSession(type: SessionType, km: number, where: PresetDay): Session {
  const date = addDays(where.monday, where.day);
  const base = { id: newId('s'), date, plannedDate: date };
  let draft: Draft;
  if (type === 'gym') draft = { ...base, sport: 'gym', type, title: 'Gym: strength', km: 0, durationS: 3600 };
  else if (type === 'ride') draft = { ...base, sport: 'ride', type, title: `Ride ${km} km`, km, durationS: (km / rideKmPerHour) * 3600 };
  else draft = runDraft(type, km, where, base);
  return { ...draft, load: roundHalfUp(sessionLoad({ ...draft, load: 0 }, where.context)) };
}
