/**
 * Turns a session type and the context of its day into a title and a workout: the session library
 * first, then the variants of the block's race focus, then the type's standard format.
 *
 * @example
 *   buildSession('intervals', { dayKm: 12, progress: 0.5, cutback: false, blockKind: 'build', weekIndex: 2, vdot: 50 })
 *     .title === 'Intervals 5×1 km @ I'
 */
import { focusSession } from './focusSessions';
import { formatLibrarySession } from './sessionLibrary';
import type { SessionDraft, SessionSpec } from './sessionParts';
import { standardSession } from './standardSessions';
import type { SessionType } from '../types';

/** Throws for a type that is not a run session (race, gym, ride, commute); the week generator never passes one. */
export function buildSession(type: SessionType, sessionSpec: SessionSpec): SessionDraft {
  const draft =
    formatLibrarySession(type, sessionSpec) ?? (sessionSpec.focus ? focusSession(type, sessionSpec, sessionSpec.focus) : undefined) ?? standardSession(type, sessionSpec);
  if (!draft) throw new Error(`buildSession: '${type}' is not a run session`);
  return draft;
}
