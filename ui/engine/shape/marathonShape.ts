/**
 * "Marathon shape": recent weekly volume and long runs as a percentage of what a VDOT needs for the
 * marathon, with rides credited at a fraction of their km when asked, and the history window it reads. An
 * implausible run (a broken recording, or a row stored before the bounds) counts nowhere, like such a ride.
 *
 * @example
 *   requiredWeeklyKm(50) ≈ 84.8; requiredLongRunKm(50) ≈ 30.3; shapeNeed(10000) ≈ 17.0
 */
import { type Activity, isImplausible } from '../activities/activity';
import { activitiesSince } from '../activities/activitiesSince';
import { addDays, daysBetween, isOnDayBetween } from '../dates/dates';
import { roundHalfUp, roundTo } from '../numbers/rounding';
import type { Block, BlockKind, GoalDistance } from '../types';

export const shapeMaxWindowDays = 182;
export const shapeMinWindowDays = 70;
export const longRunWindowDays = 70;
export const longRunMinKm = 13;

/** Whole days between the calendar dates of two dates or date-times. */
export { daysBetween as daysFrom };

export interface MarathonShape {
  shape: number;
  weeklyPct: number;
  longRunPct: number;
  /** Running plus credited cycling. */
  avgWeeklyKm: number;
  avgWeeklyRunKm: number;
  avgWeeklyCrossKm: number;
  requiredWeeklyKm: number;
  requiredLongRunKm: number;
  longRuns: { date: string; km: number }[];
  weeksUsed: number;
  /** The first day of the volume window: what "since" names. */
  firstDay: string;
}

export interface ShapeOptions {
  /** A fixed window in place of the one the history gives. */
  windowDays?: number;
  /** Credit rides. */
  crossTraining?: boolean;
}

export interface ShapeWindowDays {
  days: number;
  /** The Monday the window starts, or null. */
  from: string | null;
}

export function requiredWeeklyKm(vdot: number): number {
  return Math.max(vdot, 25) ** 1.135;
}

export function requiredLongRunKm(vdot: number): number {
  return 12 * Math.log(Math.max(vdot, 25) / 4);
}

/** The marathon-shape percentage a race distance needs. */
export function shapeNeed(metres: number): number {
  return (metres / 1000) ** 1.23;
}

export function requiredShape(distance: GoalDistance, metres: number): number {
  return distance === 'marathon' ? 100 : shapeNeed(metres);
}

export function cyclingCreditKm(activity: Activity): number {
  if (activity.sport !== 'ride' || isImplausible(activity)) return 0;
  if (activity.distanceM <= 0 || activity.movingTimeS <= 0) return 0;
  const km = activity.distanceM / 1000;
  if (activity.isCommute) return km / 6;
  const kmh = km / (activity.movingTimeS / 3600);
  const divisor = kmh >= 30 ? 2 : kmh <= 25 ? 3 : 3 - (kmh - 25) / 5;
  return km / divisor;
}

function windowDaysOf(date: string, historyStart: string | null, options: ShapeOptions): number {
  if (options.windowDays !== undefined) return options.windowDays;
  const history = historyStart === null ? shapeMaxWindowDays : daysBetween(historyStart, date);
  return Math.min(shapeMaxWindowDays, Math.max(shapeMinWindowDays, history));
}

export function marathonShape(
  activities: readonly Activity[],
  date: string,
  vdot: number,
  historyStart: string | null,
  options: ShapeOptions = {},
): MarathonShape {
  const windowDays = windowDaysOf(date, historyStart, options);
  const lastDay = date.slice(0, 10);
  const windowStart = (days: number) => addDays(date, 1 - Math.ceil(days));
  const firstDay = windowStart(windowDays);
  const longRunStart = windowStart(longRunWindowDays);
  const weeklyNeed = requiredWeeklyKm(vdot);
  const longNeed = requiredLongRunKm(vdot);
  // One pass over the window of a long history, comparing dates as text: this runs for every reading of the shape.
  let runKm = 0;
  let crossKm = 0;
  const longRuns: Activity[] = [];
  for (const a of activitiesSince(activities, firstDay < longRunStart ? firstDay : longRunStart)) {
    const isRun = a.sport === 'run';
    if (!isRun && !(options.crossTraining && a.sport === 'ride')) continue;
    if (isRun && isImplausible(a)) continue;
    if (isOnDayBetween(a.startLocal, firstDay, lastDay)) {
      if (isRun) runKm += a.distanceM / 1000;
      else crossKm += cyclingCreditKm(a);
    }
    if (isRun && a.distanceM / 1000 > longRunMinKm && isOnDayBetween(a.startLocal, longRunStart, lastDay)) longRuns.push(a);
  }
  longRuns.sort((a, b) => (a.startLocal < b.startLocal ? -1 : a.startLocal > b.startLocal ? 1 : 0));
  const longScore = longRuns.reduce((sum, run) => {
    const age = daysBetween(run.startLocal, date);
    return sum + ((2 - (2 / longRunWindowDays) * age) * (run.distanceM / 1000 - longRunMinKm) ** 2) / (longNeed - longRunMinKm) ** 2;
  }, 0);
  const perWeek = (km: number) => (km * 7) / windowDays;
  const weeklyPct = (perWeek(runKm + crossKm) / weeklyNeed) * 100;
  const longRunPct = ((longScore * 7) / longRunWindowDays) * 100;
  return {
    shape: 0.67 * weeklyPct + 0.33 * longRunPct,
    weeklyPct,
    longRunPct,
    avgWeeklyKm: perWeek(runKm + crossKm),
    avgWeeklyRunKm: perWeek(runKm),
    avgWeeklyCrossKm: perWeek(crossKm),
    requiredWeeklyKm: weeklyNeed,
    requiredLongRunKm: longNeed,
    longRuns: longRuns.map((run) => ({ date: run.startLocal.slice(0, 10), km: roundTo(run.distanceM / 1000, 1) })),
    weeksUsed: roundHalfUp(windowDays / 7),
    firstDay,
  };
}

const restKinds: readonly BlockKind[] = ['recovery', 'offSeason', 'returnToRun'];
const defaultShapeWindow: ShapeWindowDays = { days: 84, from: null };

function holds(block: Block, date: string): boolean {
  return block.startWeek <= date.slice(0, 10) && date.slice(0, 10) < addDays(block.startWeek, block.weeks * 7);
}

/** The history of the current build: back over the blocks that run on without a gap or a rest. */
export function shapeWindow(blocks: readonly Block[], date: string, minDays = 56): ShapeWindowDays {
  const runBlocks = blocks.filter((b) => b.lane === 'run').sort((a, b) => (a.startWeek < b.startWeek ? -1 : a.startWeek > b.startWeek ? 1 : 0));
  let index = runBlocks.findIndex((block) => holds(block, date));
  if (index < 0 || restKinds.includes(runBlocks[index].kind)) return { ...defaultShapeWindow };
  const current = runBlocks[index];
  let steps = 0;
  while (index > 0) {
    const previous = runBlocks[index - 1];
    if (addDays(previous.startWeek, previous.weeks * 7) !== runBlocks[index].startWeek || restKinds.includes(previous.kind)) break;
    index -= 1;
    steps += 1;
  }
  if (steps === 0 && current.kind === 'taper') return { ...defaultShapeWindow };
  const from = runBlocks[index].startWeek;
  return { days: Math.min(shapeMaxWindowDays, Math.max(minDays, daysBetween(from, date) + 1)), from };
}
