/**
 * How the session details write durations, differences, step kinds, sources and weekdays.
 *
 * @example
 *   formatDurationShort(65) === '1:05'; formatSigned(0, formatDurationShort) === '±–'
 *   formatDetailMinutes(3725) === '1 h 02'; weekdayName('2026-11-04') === 'Wednesday'
 */
import type { EffortSource } from '../../../engine/activities/activity';
import { formatTime } from '../../../engine/dates/durations';
import { roundHalfUp } from '../../../engine/numbers/rounding';
import { zoneLabels } from '../../../engine/paces/paces';
import type { StepResult } from '../../../engine/runAnalysis/laps';
import type { StepKind } from '../../../engine/types';

export const activitySourceLabels: Readonly<Record<string, string>> = {
  garmin: 'Garmin',
  'strava-export': 'Strava export',
  file: 'activity file',
  strava: 'Strava',
  // The name the import dialog and the settings give a snapshot file; its stored id is no word for a person.
  strava_mcp_snapshot: 'Strava snapshot',
};

/** A source the table does not know is shown as it is stored. */
export function activitySourceLabel(source: string): string {
  return Object.hasOwn(activitySourceLabels, source) ? activitySourceLabels[source] : source;
}

export const effortSourceWords: Readonly<Record<EffortSource | 'none', string>> = {
  strava: 'Strava Relative Effort',
  garmin: 'Garmin load, rescaled',
  hr: 'from heart rate',
  none: 'estimated from time',
};

export const weekdayNames = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'] as const;

/** Counted in UTC, so the name never shifts with the machine's time zone. */
export function weekdayName(date: string): string {
  return weekdayNames[new Date(`${date.slice(0, 10)}T00:00:00Z`).getUTCDay()];
}

/** "0:45", "1:05", "1:02:05"; nothing (0 or less) is "–". Under a minute the minutes stay, so 7 s never reads as a bare "07". */
export function formatDurationShort(seconds: number): string {
  const whole = roundHalfUp(seconds);
  if (whole <= 0) return '–';
  return formatTime(whole);
}

/** "+" for more, "−" for less, "±" for the same, then the formatted size of the difference. */
export function formatSigned(difference: number, format: (value: number) => string): string {
  const sign = difference > 0 ? '+' : difference < 0 ? '−' : '±';
  return `${sign}${format(Math.abs(difference))}`;
}

/** "45′" under an hour, "1 h 05" from an hour on. */
export function formatDetailMinutes(seconds: number): string {
  const minutes = roundHalfUp(seconds / 60);
  if (minutes < 60) return `${minutes}′`;
  return `${Math.floor(minutes / 60)} h ${String(minutes % 60).padStart(2, '0')}`;
}

const otherStepLabels: Readonly<Record<Exclude<StepKind, 'work'>, string>> = {
  recovery: 'Recovery',
  warmup: 'Warm-up',
  cooldown: 'Cool-down',
  steady: 'Steady',
};

/** A work step is named by its zone, any other step by its kind. */
export function stepKindLabel(result: Pick<StepResult, 'kind' | 'zone'>): string {
  return result.kind === 'work' ? zoneLabels[result.zone] : otherStepLabels[result.kind];
}
