/**
 * The operations with which the Week view changes one week: each takes the week's current edits and
 * returns new ones, never changing its input. A generated session's entry stays minimal (no date equal to
 * its planned day, no undefined keys, no empty entry), so moving a session back restores it exactly.
 *
 * @example
 *   moveSession(edits, tuesdayRun, thursday).sessions[tuesdayRun.id] → { date: thursday }
 *   moveSession(that, tuesdayRun, tuesday).sessions[tuesdayRun.id] → undefined
 */
import type { Session, SessionEdit, WeekEdits } from '../types';

export function cloneWeekEdits(edits: WeekEdits): WeekEdits {
  return { weekStart: edits.weekStart, sessions: { ...edits.sessions }, added: [...edits.added] };
}

function isAdded(edits: WeekEdits, session: Session): boolean {
  return edits.added.some((added) => added.id === session.id);
}

function entryOf(edits: WeekEdits, id: string): SessionEdit {
  return Object.hasOwn(edits.sessions, id) ? edits.sessions[id] : {};
}

function withoutEntry(edits: WeekEdits, id: string): WeekEdits {
  const next = cloneWeekEdits(edits);
  delete next.sessions[id];
  return next;
}

/** A generated session's entry merged with the patch, then cleaned up; an emptied entry is removed. */
export function editSession(edits: WeekEdits, session: Session, patch: SessionEdit): WeekEdits {
  const entry: Record<string, unknown> = { ...entryOf(edits, session.id), ...patch };
  if (entry.date === session.plannedDate) delete entry.date;
  for (const key of Object.keys(entry)) if (entry[key] === undefined) delete entry[key];
  if (Object.keys(entry).length === 0) return withoutEntry(edits, session.id);
  const next = cloneWeekEdits(edits);
  next.sessions[session.id] = entry as SessionEdit;
  return next;
}

export function moveSession(edits: WeekEdits, session: Session, date: string): WeekEdits {
  if (!isAdded(edits, session)) return editSession(edits, session, { date });
  const next = cloneWeekEdits(edits);
  next.added = next.added.map((added) => (added.id === session.id ? { ...added, date, plannedDate: date } : added));
  return next;
}

export function swapSessions(edits: WeekEdits, a: Session, b: Session): WeekEdits {
  return moveSession(moveSession(edits, a, b.date), b, a.date);
}

function removeAdded(edits: WeekEdits, session: Session): WeekEdits {
  const next = withoutEntry(edits, session.id);
  next.added = next.added.filter((added) => added.id !== session.id);
  return next;
}

export function deleteSession(edits: WeekEdits, session: Session): WeekEdits {
  return isAdded(edits, session) ? removeAdded(edits, session) : editSession(edits, session, { deleted: true });
}

/** An added session's entry takes the patch as it is; a generated one's is cleaned up as in `editSession`. */
export function updateSession(edits: WeekEdits, session: Session, patch: SessionEdit): WeekEdits {
  if (!isAdded(edits, session)) return editSession(edits, session, patch);
  const next = cloneWeekEdits(edits);
  next.sessions[session.id] = { ...entryOf(edits, session.id), ...patch };
  return next;
}

/** Back to the plan: a generated session loses every edit and choice, an added one is removed. */
export function restoreSession(edits: WeekEdits, session: Session): WeekEdits {
  return isAdded(edits, session) ? removeAdded(edits, session) : withoutEntry(edits, session.id);
}

export function addSession(edits: WeekEdits, session: Session): WeekEdits {
  const next = cloneWeekEdits(edits);
  next.added.push({ ...session, added: true, edited: false });
  return next;
}
