/**
 * Reading a received progress file and totalling its weeks for the coach's preview.
 *
 * @example
 *   progressTotals(file.weeks).pct // whole percent of the planned km that was run
 */
import { isAtLeast } from '../checks/compare';
import { roundHalfUp } from '../numbers/rounding';
import { progressFileKind, progressFileVersion, type ProgressFile, type ProgressWeek } from './progressFile';
import { isObject } from './storeRules';

export const progressFileMessages = {
  notProgress: 'This isn\'t a Paceloom progress file.',
  newer: 'This progress file comes from a newer Paceloom: update the app to open it.',
  incomplete: 'This progress file is incomplete.',
} as const;

export interface ProgressTotals {
  plannedKm: number;
  doneKm: number;
  /** Whole percent, or null when nothing was planned. */
  pct: number | null;
  weeksOnPlan: number;
  weeksPlanned: number;
}

/** The file, or an Error with the message of the first check that fails. */
export function parseProgressFile(value: unknown): ProgressFile {
  if (!isObject(value) || value.kind !== progressFileKind) throw new Error(progressFileMessages.notProgress);
  if (typeof value.version !== 'number' || value.version > progressFileVersion) throw new Error(progressFileMessages.newer);
  const missing = [value.from, value.to, value.fitness].some((field) => field === undefined || field === null);
  if (missing || ![value.weeks, value.tests, value.races].every(Array.isArray)) throw new Error(progressFileMessages.incomplete);
  return { ...value, goals: value.goals ?? [], ahead: value.ahead ?? [] } as unknown as ProgressFile;
}

const onPlanShare = 0.8;

const finiteOrZero = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

// The weeks come from someone else's file, which is taken as read: a week that is not a record, or whose
// km are not numbers, counts as nothing planned and nothing done rather than breaking the preview.
function plannedWeeks(weeks: readonly ProgressWeek[]): { plannedKm: number; doneKm: number }[] {
  return weeks
    .filter((week) => isObject(week))
    .map((week) => ({ plannedKm: finiteOrZero(week.plannedKm), doneKm: finiteOrZero(week.doneKm) }))
    .filter((week) => week.plannedKm > 0);
}

export function progressTotals(weeks: readonly ProgressWeek[]): ProgressTotals {
  const planned = plannedWeeks(weeks);
  const plannedKm = planned.reduce((sum, week) => sum + week.plannedKm, 0);
  const doneKm = roundHalfUp(planned.reduce((sum, week) => sum + week.doneKm, 0));
  return {
    plannedKm,
    doneKm,
    pct: plannedKm > 0 ? roundHalfUp((doneKm / plannedKm) * 100) : null,
    weeksOnPlan: planned.filter((week) => isAtLeast(week.doneKm, onPlanShare * week.plannedKm)).length,
    weeksPlanned: planned.length,
  };
}
