/** Small texts of the Season view: dates without years, weekdays, short session titles, purposes. */
import { weekdayIndex } from '../../engine/dates/dates';
import { longRunPurposes, type SessionAlternative, workoutPurposes } from '../../engine/season/sessionAlternatives';
import type { FocusPhase } from '../../engine/types';
import { formatDateNoYear, weekdayShortNames } from '../shared/dayTexts';

/** "2025-12-02" → "2 Dec". */
export function formatDayMonth(date: string): string {
  return formatDateNoYear(date);
}

/** "Mon" … "Sun". */
export function weekdayShort(date: string): string {
  return weekdayShortNames[weekdayIndex(date)];
}

/** Drops the pace and the "(last …)" tail: "Intervals 5×1 km / 400 m @ I" → "Intervals 5×1 km". */
export function shortSessionTitle(title: string): string {
  return title
    .replace(/ \/ .* @ \w+$/, '')
    .replace(/ @ \w+$/, '')
    .replace(/ \(last[^)]*\)$/, '');
}

export const focusPhaseWords: Readonly<Record<FocusPhase, string>> = {
  base: 'base',
  hills: 'hills',
  speed: 'speed',
  threshold: 'threshold',
  specific: 'race-specific',
};

export function sessionPurpose(alternative: SessionAlternative): string {
  const { choice, session } = alternative;
  if (choice.long) return longRunPurposes[choice.long];
  return workoutPurposes[session.type] ?? '';
}
