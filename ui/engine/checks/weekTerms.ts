/**
 * How the week checks name days and sessions, and which sessions they count as key runs or as heavy
 * cross-training.
 *
 * @example
 *   weekdayName('2026-03-03') === 'Tuesday'
 *   sessionLabel(intervalsOnTuesday) === 'Intervals (Tuesday)'
 */
import { weekdayIndex } from '../dates/dates';
import type { Session } from '../types';
import { qualitySessionTypes, sessionTypeLabels } from '../workouts/workout';
import { isAtLeast } from './compare';

const weekdays = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'];

/** The weekday of the date text, the same in every time zone. */
export function weekdayName(date: string): string {
  return weekdays[weekdayIndex(date)];
}

export function sessionLabel(session: Session): string {
  return `${sessionTypeLabels[session.type]} (${weekdayName(session.date)})`;
}

export function isRun(session: Session): boolean {
  return session.sport === 'run';
}

/** A quality run, or a long run of 20 km or more. */
export function isKeyRun(session: Session): boolean {
  if (!isRun(session)) return false;
  return qualitySessionTypes.includes(session.type) || (session.type === 'long' && isAtLeast(session.km, 20));
}

/** A gym session, or a training ride of 60 km or 2.5 hours or more. */
export function isHeavyCrossTraining(session: Session): boolean {
  if (session.sport === 'gym') return true;
  return session.sport === 'ride' && session.type === 'ride' && (isAtLeast(session.km, 60) || session.durationS >= 9_000);
}

/** The km of the runs among the sessions. */
export function runKm(sessions: Session[]): number {
  return sessions.filter(isRun).reduce((sum, session) => sum + session.km, 0);
}
