/**
 * Reading a received progress file and totalling its weeks for the coach's preview.
 *
 * @example
 *   progressTotals(file.weeks).pct // whole percent of the planned km that was run
 */
import { isAtLeast } from '../checks/compare';
import { isStoredDate } from '../dates/storedDates';
import { intensityBands } from '../model/intensity';
import { numberBounds } from '../numbers/fieldBounds';
import { roundHalfUp } from '../numbers/rounding';
import { isPlausibleVdot } from '../paces/paces';
import { progressFileKind, progressFileVersion, type ProgressFile, type ProgressTest, type ProgressWeek } from './progressFile';
import { isCalendarDate, isObject, isStorableBlock, isStorableGoal, isStorableRace } from './storeRules';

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

const isDay = (value: unknown): value is string => isCalendarDate(value) && isStoredDate(value);
const isWithin = (value: unknown, low: number, high: number): value is number =>
  typeof value === 'number' && Number.isFinite(value) && value >= low && value <= high;

/** A week or a day in seconds: more than any test or race takes. */
const longestTimeS = 7 * 86_400;

function isFitness(value: unknown): boolean {
  if (!isObject(value) || typeof value.vdot !== 'number' || !isPlausibleVdot(value.vdot) || typeof value.basis !== 'string') return false;
  return isWithin(value.fiveKS, 1, longestTimeS) && isWithin(value.marathonS, 1, longestTimeS);
}

function isTest(value: unknown): value is ProgressTest {
  if (!isObject(value) || !isDay(value.date) || typeof value.vdot !== 'number' || !isPlausibleVdot(value.vdot)) return false;
  const lthr = value.lthr === null || isWithin(value.lthr, numberBounds.testHr.min, numberBounds.testHr.max);
  return lthr && isWithin(value.distanceM, 1, numberBounds.testKm.max * 1000) && isWithin(value.durationS, 1, longestTimeS);
}

const listOf = (value: unknown, isKept: (item: unknown) => boolean): unknown[] => (Array.isArray(value) ? value.filter(isKept) : []);

/**
 * The file, or an Error with the message of the first check that fails. It comes from someone else's
 * program and is shown as it stands: its period and fitness must be real days and figures, and a test,
 * race, goal or block ahead that the preview could not show truthfully is left out of it.
 */
export function parseProgressFile(value: unknown): ProgressFile {
  if (!isObject(value) || value.kind !== progressFileKind) throw new Error(progressFileMessages.notProgress);
  if (typeof value.version !== 'number' || value.version > progressFileVersion) throw new Error(progressFileMessages.newer);
  const sound = isDay(value.from) && isDay(value.to) && value.from <= value.to && isFitness(value.fitness);
  if (!sound || ![value.weeks, value.tests, value.races].every(Array.isArray)) throw new Error(progressFileMessages.incomplete);
  return {
    ...value,
    athlete: typeof value.athlete === 'string' ? value.athlete : '',
    exportedAt: isDay(value.exportedAt) ? value.exportedAt : value.to,
    tests: listOf(value.tests, isTest),
    races: listOf(value.races, isStorableRace),
    goals: listOf(value.goals, isStorableGoal),
    ahead: listOf(value.ahead, isStorableBlock),
  } as unknown as ProgressFile;
}

/** A week km no one runs or rides: the preview's bars are scaled to the largest. */
const weekKmLimit = numberBounds.weeklyKm.max * 10;

/**
 * The weeks the preview's table can show as they are: a real week with every figure a number a week of
 * training holds. Others are left out of the table, as the totals leave out a week without its km.
 */
export function shownWeeks(weeks: readonly unknown[]): ProgressWeek[] {
  return weeks.filter((week): week is ProgressWeek => {
    if (!isObject(week) || !isDay(week.weekStart) || !(week.block === null || typeof week.block === 'string')) return false;
    const km = [week.plannedKm, week.doneKm, week.longestRunKm, week.rideKm].every((value) => isWithin(value, 0, weekKmLimit));
    const mix = isObject(week.mix) && [...intensityBands, 'unknown'].every((band) => isWithin((week.mix as Record<string, unknown>)[band], 0, longestTimeS / 60));
    return km && mix && isWithin(week.runs, 0, 100) && Number.isInteger(week.runs);
  });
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
