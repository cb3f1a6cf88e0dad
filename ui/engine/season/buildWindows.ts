/**
 * Builds: stretches of run blocks that lead to a goal race, and an open window after the last one. A
 * window reaches back over the unbroken run blocks before its race, never into the previous build.
 *
 * @example
 *   buildWindows(plan).map(windowTitle) // ['Spring Marathon', 'After the last goal race']
 */
import { addWeeks, mondayOf } from '../dates/dates';
import { blockEnd } from '../plan/plan';
import type { Block, Plan, Race } from '../types';
import { type GoalTarget, raceGoalTarget } from './goalTargets';

export interface BuildWindow {
  /** "race:" and the race id, or "open:" and the first Monday. */
  id: string;
  /** Null for the open window. */
  race: Race | null;
  start: string;
  /** The last Monday; for a race window the race week's. */
  end: string;
}

const lookBackWeeks = 26;
const maxBuildWeeks = 156;

export function goalRaces(plan: Plan): Race[] {
  const goalRaceIds = new Set(plan.goals.flatMap((goal) => (goal.kind === 'race' ? [goal.raceId] : [])));
  return plan.races
    .filter((race) => race.lane === 'run' && (race.priority === 'A' || goalRaceIds.has(race.id)))
    .sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

function coverage(plan: Plan): { blocks: Block[]; covered: (monday: string) => boolean } {
  const blocks = plan.blocks.filter((block) => block.lane === 'run');
  return { blocks, covered: (monday) => blocks.some((block) => block.startWeek <= monday && monday <= blockEnd(block)) };
}

function raceWindow(race: Race, bound: string | null, covered: (monday: string) => boolean): BuildWindow | null {
  const raceWeek = mondayOf(race.date);
  const allowed = (monday: string) => bound === null || monday >= bound;
  let found: string | null = null;
  for (let back = 0; back <= lookBackWeeks && found === null; back++) {
    const monday = addWeeks(raceWeek, -back);
    if (!allowed(monday)) break;
    if (covered(monday)) found = monday;
  }
  if (found === null) return null;
  let start = found;
  for (let step = 0; step < maxBuildWeeks; step++) {
    const previous = addWeeks(start, -1);
    if (!allowed(previous) || !covered(previous)) break;
    start = previous;
  }
  return { id: `race:${race.id}`, race, start, end: raceWeek };
}

function openWindow(blocks: readonly Block[], bound: string | null, covered: (monday: string) => boolean): BuildWindow | null {
  const open = blocks
    .filter((block) => bound === null || blockEnd(block) >= bound)
    .sort((a, b) => (a.startWeek < b.startWeek ? -1 : a.startWeek > b.startWeek ? 1 : 0));
  if (open.length === 0) return null;
  const start = bound !== null && open[0].startWeek < bound ? bound : open[0].startWeek;
  let end = start;
  while (covered(addWeeks(end, 1))) end = addWeeks(end, 1);
  return { id: `open:${start}`, race: null, start, end };
}

export function buildWindows(plan: Plan): BuildWindow[] {
  const { blocks, covered } = coverage(plan);
  const windows: BuildWindow[] = [];
  let bound: string | null = null;
  for (const race of goalRaces(plan)) {
    const raceWeek = mondayOf(race.date);
    if (bound !== null && raceWeek < bound) continue;
    const window = raceWindow(race, bound, covered);
    if (window) windows.push(window);
    bound = addWeeks(raceWeek, 1);
  }
  const open = openWindow(blocks, bound, covered);
  if (open) windows.push(open);
  return windows;
}

export function currentWindow(windows: readonly BuildWindow[], today: string): BuildWindow | null {
  const thisMonday = mondayOf(today);
  return windows.find((window) => window.end >= thisMonday) ?? windows[windows.length - 1] ?? null;
}

export function windowTitle(window: BuildWindow): string {
  return window.race ? window.race.name : 'After the last goal race';
}

export function windowGoalTarget(plan: Plan, window: BuildWindow): GoalTarget | null {
  const race = window.race;
  if (!race || !race.distanceM) return null;
  const goal = plan.goals.find((g) => g.kind === 'race' && g.raceId === race.id);
  return goal && goal.kind === 'race' ? raceGoalTarget(goal, race) : null;
}
