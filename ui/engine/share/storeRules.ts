/**
 * The native plan store's rules for a block, a race and a goal, applied to records that arrive from
 * outside (a received plan file) before they are previewed or merged: a record the store would refuse
 * must never reach the merge, or accepting the file would save part of it and then fail. A received
 * record is held, besides, to what the forms let a person type (`isReceivable…`): the store keeps a week
 * of 1e9 km, but no form writes one, and a file must not bring what no form could.
 *
 * @example
 *   isStorableBlock({ ...block, startWeek: '2026-03-03' }) === false // not a Monday
 *   isReceivableBlock({ ...block, startKm: 1e9 }) === false // no km field of the block editor takes it
 */
import { addWeeks, weekdayIndex } from '../dates/dates';
import { isStoredDate } from '../dates/storedDates';
import { isWithinBound, numberBounds } from '../numbers/fieldBounds';
import { isPlausibleResult, resultAheadRefusal } from '../paces/resultBounds';
import { maxBlockWeeks } from '../plan/plan';

type Json = Record<string, unknown>;

export function isObject(value: unknown): value is Json {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isText(value: unknown): value is string {
  return typeof value === 'string';
}

/** A real calendar date written as year-month-day. */
export function isCalendarDate(value: unknown): value is string {
  if (!isText(value) || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return false;
  const time = Date.parse(`${value}T00:00:00Z`);
  return Number.isFinite(time) && new Date(time).toISOString().slice(0, 10) === value;
}

/** A real calendar date in the range of dates the store keeps, as every stored record's date must be. */
const isStoredCalendarDate = (value: unknown): value is string => isCalendarDate(value) && isStoredDate(value);

function isNonNegative(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0;
}

function isCount(value: unknown): value is number {
  return isNonNegative(value) && Number.isInteger(value);
}

function isAbsent(value: unknown): boolean {
  return value === undefined || value === null;
}

function isLane(value: unknown): boolean {
  return value === 'run' || value === 'ride';
}

const oneOf = (value: unknown, allowed: readonly string[]) => isText(value) && allowed.includes(value);
const inRange = (value: unknown, low: number, high: number) => isCount(value) && value >= low && value <= high;

function hasValidOverrides(overrides: unknown, weeks: number): boolean {
  if (overrides === undefined) return true;
  if (!isObject(overrides)) return false;
  return Object.entries(overrides).every(([key, km]) => isNonNegative(km) && /^\+?\d+$/.test(key) && Number(key) < weeks);
}

function hasValidFocus(focus: unknown): boolean {
  if (isAbsent(focus)) return true;
  if (!isObject(focus)) return false;
  return (
    oneOf(focus.distance, ['5k', '10k', 'half', 'marathon']) &&
    (focus.emphasis === undefined || oneOf(focus.emphasis, ['speed', 'threshold', 'endurance'])) &&
    (focus.stage === undefined || oneOf(focus.stage, ['general', 'specific'])) &&
    (focus.phase === undefined || oneOf(focus.phase, ['base', 'hills', 'speed', 'specific', 'threshold'])) &&
    (focus.runsPerWeek === undefined || inRange(focus.runsPerWeek, 3, 7))
  );
}

export function isStorableBlock(block: unknown): boolean {
  if (!isObject(block)) return false;
  const { weeks } = block;
  return (
    isText(block.id) &&
    block.id !== '' &&
    isLane(block.lane) &&
    isText(block.kind) &&
    block.kind !== '' &&
    isText(block.name) &&
    isStoredCalendarDate(block.startWeek) &&
    weekdayIndex(block.startWeek) === 0 &&
    inRange(weeks, 1, maxBlockWeeks) &&
    isNonNegative(block.startKm) &&
    isNonNegative(block.peakKm) &&
    (isAbsent(block.cutbackEvery) || isCount(block.cutbackEvery)) &&
    typeof block.cutbackFactor === 'number' &&
    Number.isFinite(block.cutbackFactor) &&
    hasValidOverrides(block.overrides, weeks as number) &&
    (isAbsent(block.notes) || isText(block.notes)) &&
    hasValidFocus(block.focus) &&
    (isAbsent(block.runsPerWeek) || inRange(block.runsPerWeek, 2, 7)) &&
    (isAbsent(block.cutbackWeeks) ||
      (Array.isArray(block.cutbackWeeks) && block.cutbackWeeks.every((i) => isCount(i) && i < (weeks as number))))
  );
}

function hasPlausibleResult(race: Json): boolean {
  if (isAbsent(race.resultTimeS)) return true;
  const time = race.resultTimeS;
  if (typeof time !== 'number' || !Number.isFinite(time) || time <= 0) return false;
  if (isAbsent(race.distanceM)) return true;
  const speed = (race.distanceM as number) / time;
  return speed >= 0.8 && speed <= 7.0;
}

export function isStorableRace(race: unknown): boolean {
  if (!isObject(race)) return false;
  return (
    isText(race.id) &&
    race.id !== '' &&
    isText(race.name) &&
    race.name.trim() !== '' &&
    isStoredCalendarDate(race.date) &&
    isLane(race.lane) &&
    (isAbsent(race.distanceM) || isNonNegative(race.distanceM)) &&
    oneOf(race.priority, ['A', 'B', 'C']) &&
    (isAbsent(race.tentative) || typeof race.tentative === 'boolean') &&
    hasPlausibleResult(race)
  );
}

const isReal = (value: unknown) => typeof value === 'number' && Number.isFinite(value);

export function isStorableGoal(goal: unknown): boolean {
  if (!isObject(goal) || !isText(goal.id) || goal.id === '' || !isText(goal.label)) return false;
  switch (goal.kind) {
    case 'race':
      return isText(goal.raceId) && isReal(goal.targetTimeS);
    case 'longTerm':
      return isReal(goal.distanceM) && isReal(goal.targetTimeS) && isStoredCalendarDate(goal.byDate);
    case 'consistency':
      return isLane(goal.lane) && isReal(goal.minWeeklyKm);
    default:
      return false;
  }
}

// ---- a received record: the store's rules and the forms' bounds ----

const weekKm = (km: unknown) => isWithinBound(km, numberBounds.weeklyKm);

/** A distance in metres as the race and goal forms write it from their km. */
const isFormDistance = (metres: unknown) => typeof metres === 'number' && isWithinBound(metres / 1000, numberBounds.raceKm);

/**
 * A block the store keeps whose km are ones the block editor takes, whose cutback share is one it offers,
 * and whose last week, as for a library plan, is a week the store keeps too.
 */
export function isReceivableBlock(block: unknown): boolean {
  if (!isStorableBlock(block)) return false;
  const { startWeek, weeks, startKm, peakKm, cutbackFactor, overrides } = block as Json;
  return (
    isStoredDate(addWeeks(startWeek as string, (weeks as number) - 1)) &&
    weekKm(startKm) &&
    weekKm(peakKm) &&
    isWithinBound(cutbackFactor, numberBounds.cutbackFactor) &&
    (overrides === undefined || Object.values(overrides as Json).every(weekKm))
  );
}

/**
 * A race the store keeps whose distance is one the race form takes and whose result, as in the form and
 * the store, is entered only once the race day has come (on `today`).
 */
export function isReceivableRace(race: unknown, today: string): boolean {
  if (!isStorableRace(race)) return false;
  const { name, date, distanceM, resultTimeS } = race as Json;
  if (!isAbsent(distanceM) && !isFormDistance(distanceM)) return false;
  return isAbsent(resultTimeS) || resultAheadRefusal(name as string, date as string, today) === null;
}

// The target is held to the store's result rule over its distance, as every form that writes a goal holds
// it (the goal form's further VDOT check is not one the library plan a coach sends applies).
const isFormTarget = (seconds: unknown, distanceM: number | null) => typeof seconds === 'number' && isPlausibleResult(distanceM, seconds);

/**
 * A goal the store keeps whose numbers are ones the goal form takes. A race goal's target is held to its
 * race's distance when that is a run race with one (`runDistanceM` of the race's id), as in the form.
 */
export function isReceivableGoal(goal: unknown, runDistanceM: (raceId: string) => number | null): boolean {
  if (!isStorableGoal(goal)) return false;
  const record = goal as Json;
  switch (record.kind) {
    case 'race':
      return isFormTarget(record.targetTimeS, runDistanceM(record.raceId as string));
    case 'longTerm':
      return isFormDistance(record.distanceM) && isFormTarget(record.targetTimeS, record.distanceM as number);
    default:
      return isWithinBound(record.minWeeklyKm, numberBounds.goalMinKm);
  }
}
