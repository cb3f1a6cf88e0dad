/**
 * A week as the user sees it: the generated sessions with the week's stored edits laid over them (moves,
 * deletions, edited workouts, added sessions and chosen alternatives).
 *
 * @example
 *   weekSessions(plan, '2026-02-23', context, { weekStart: '2026-02-23', sessions: { [id]: { deleted: true } }, added: [] })
 *     → the week without that session
 */
import { mondayOf } from '../dates/dates';
import type { PlanningContext } from '../model/loadModel';
import { roundHalfUp, roundTo } from '../numbers/rounding';
import { sessionLoad } from '../workouts/sessionLoad';
import type { Plan, Session, SessionChoice, SessionEdit, WeekEdits } from '../types';
import { generateWeek, sortSessions } from './weekGenerator';
import { workoutTotals } from '../workouts/workout';

export function emptyWeekEdits(date: string): WeekEdits {
  return { weekStart: mondayOf(date), sessions: {}, added: [] };
}

/** The chosen alternative of every session whose entry has one. */
export function sessionChoices(edits: WeekEdits | undefined): Record<string, SessionChoice> {
  const choices: Record<string, SessionChoice> = {};
  for (const [id, entry] of Object.entries(edits?.sessions ?? {})) if (entry.choice) choices[id] = entry.choice;
  return choices;
}

/**
 * The session with the entry's date, title, workout, km and duration laid over it, and its load again. It is
 * marked edited when the entry changes more than its day: a session that was only moved is the plan's own,
 * and says so by its day alone.
 */
export function applySessionEdit(session: Session, entry: SessionEdit, context: PlanningContext): Session {
  const changed = Boolean(entry.title) || entry.workout !== undefined || entry.km !== undefined || entry.durationS !== undefined;
  const edited: Session = { ...session, edited: changed || Boolean(session.edited) };
  if (entry.date) edited.date = entry.date;
  if (entry.title) edited.title = entry.title;
  if (entry.workout) {
    const totals = workoutTotals(entry.workout, context.vdot);
    edited.workout = entry.workout;
    edited.km = roundTo(totals.distanceM / 1000, 1);
    edited.durationS = roundHalfUp(totals.durationS);
  }
  if (entry.km !== undefined) edited.km = entry.km;
  if (entry.durationS !== undefined) edited.durationS = entry.durationS;
  edited.load = roundHalfUp(sessionLoad(edited, context));
  return edited;
}

// An entry that only holds a chosen alternative changes nothing here: the generator already built it.
function changesSession(entry: SessionEdit): boolean {
  return Object.keys(entry).some((key) => key !== 'choice');
}

function entryOf(edits: WeekEdits, id: string): SessionEdit | undefined {
  return Object.hasOwn(edits.sessions, id) ? edits.sessions[id] : undefined;
}

export function applyWeekEdits(sessions: readonly Session[], edits: WeekEdits | undefined, context: PlanningContext): Session[] {
  if (!edits) return [...sessions];
  const generated = sessions.flatMap((session) => {
    const entry = entryOf(edits, session.id);
    if (!entry || !changesSession(entry)) return [session];
    return entry.deleted ? [] : [applySessionEdit(session, entry, context)];
  });
  const added = edits.added.flatMap((session) => {
    const entry = entryOf(edits, session.id);
    if (entry?.deleted) return [];
    return [{ ...(entry ? applySessionEdit(session, entry, context) : session), added: true }];
  });
  return sortSessions([...generated, ...added]);
}

export function weekSessions(plan: Plan, date: string, context: PlanningContext, edits?: WeekEdits): Session[] {
  return applyWeekEdits(generateWeek(plan, date, context, sessionChoices(edits)), edits, context);
}
