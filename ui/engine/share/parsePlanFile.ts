/**
 * Reading a received plan file. A file from another person is outside input: every block, race and goal
 * must be one the plan store accepts, with numbers the forms would take, so that accepting the file can
 * never save half of it nor bring what no form could; its weeks must be real dates in order, holding its
 * blocks and races, so that the preview can work out its window and the merge replaces what it says.
 *
 * @example
 *   parsePlanFile('[]', '2026-03-04') // throws Error("This isn't a Paceloom plan file.")
 */
import { addWeeks, mondayOf } from '../dates/dates';
import { normalizeOverrides } from '../plan/normalizePlan';
import type { Block, Race } from '../types';
import { rideTemplates, weekTemplates } from '../week/weekTemplates';
import { lastWeekOf, planFileKind, planFileVersion, type PlanFile } from './planFile';
import { isCalendarDate, isObject, isReceivableBlock, isReceivableGoal, isReceivableRace } from './storeRules';

export const planFileMessages = {
  notJson: 'This isn\'t a Paceloom file (not JSON).',
  notPlan: 'This isn\'t a Paceloom plan file.',
  newer: 'This plan file comes from a newer Paceloom: update the app to open it.',
  incomplete: 'This plan file is incomplete.',
  invalidBlock: 'This plan file has an invalid block.',
  invalidRace: 'This plan file has an invalid race.',
  invalidGoal: 'This plan file has an invalid goal.',
  endsBeforeStart: 'This plan file ends before it starts.',
  outsideWeeks: 'This plan file has a block or race outside its weeks.',
} as const;

function parseJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    throw new Error(planFileMessages.notJson);
  }
}

function isComplete(file: Record<string, unknown>): boolean {
  const { startWeek, endWeek, title, blocks, races, goals } = file;
  return (
    isCalendarDate(startWeek) &&
    (endWeek === undefined || endWeek === null || endWeek === '' || isCalendarDate(endWeek)) &&
    (title === undefined || typeof title === 'string') &&
    Array.isArray(blocks) &&
    Array.isArray(races) &&
    Array.isArray(goals)
  );
}

function hasBlockKeys(block: unknown): boolean {
  if (!isObject(block)) return false;
  const named = ['id', 'startWeek', 'lane', 'kind'].every((key) => block[key] !== undefined && block[key] !== null && block[key] !== '');
  return named && typeof block.weeks === 'number' && block.weeks > 0;
}

// The week generator plans a block from its kind's template for its lane: a kind it has none for could be
// stored, but every week view of the plan would then fail; a kind of the other lane (a ride block of kind
// "base") would be drawn on the timeline and plan nothing.
function hasPlannableKind(block: unknown): boolean {
  if (!isObject(block) || typeof block.kind !== 'string' || !Object.hasOwn(weekTemplates, block.kind)) return false;
  return Object.hasOwn(rideTemplates, block.kind) === (block.lane === 'ride');
}

// The merge replaces the file's weeks only: a block or race outside them would land on weeks the receiver
// was never shown as replaced. A file built from a window carries the races up to the Monday after its
// last week (the race its last block leads up to); without an end week, the window ends with its contents.
function liesInWindow(file: PlanFile): boolean {
  const first = mondayOf(file.startWeek);
  const last = file.endWeek ? mondayOf(file.endWeek) : null;
  const inBlocks = (block: Block) => block.startWeek >= first && (last === null || lastWeekOf(block) <= last);
  const inRaces = (race: Race) => race.date >= first && (last === null || race.date <= addWeeks(last, 1));
  return file.blocks.every(inBlocks) && file.races.every(inRaces);
}

/** The distance a race goal's target is held to: its file race's, for a run race. */
function runDistanceIn(races: readonly Race[]): (raceId: string) => number | null {
  return (raceId) => {
    const race = races.find((candidate) => candidate.id === raceId);
    return race?.lane === 'run' ? race.distanceM : null;
  };
}

/**
 * The file, or an Error with the message of the first check that fails. `today` is the receiver's: a
 * race still ahead of it cannot hold a result yet.
 */
export function parsePlanFile(text: string, today: string): PlanFile {
  const value = parseJson(text);
  if (!isObject(value) || value.kind !== planFileKind) throw new Error(planFileMessages.notPlan);
  if (typeof value.version !== 'number' || value.version > planFileVersion) throw new Error(planFileMessages.newer);
  if (!isComplete(value)) throw new Error(planFileMessages.incomplete);
  const file = value as unknown as PlanFile;
  if (file.endWeek && mondayOf(file.endWeek) < mondayOf(file.startWeek)) throw new Error(planFileMessages.endsBeforeStart);
  const validBlock = (block: unknown) => hasBlockKeys(block) && hasPlannableKind(block) && isReceivableBlock(block);
  if (!file.blocks.every(validBlock)) throw new Error(planFileMessages.invalidBlock);
  if (!file.races.every((race) => isReceivableRace(race, today))) throw new Error(planFileMessages.invalidRace);
  if (!file.goals.every((goal) => isReceivableGoal(goal, runDistanceIn(file.races)))) throw new Error(planFileMessages.invalidGoal);
  if (!liesInWindow(file)) throw new Error(planFileMessages.outsideWeeks);
  // The plan model looks overrides up by plain week index, as in a plan loaded from the store.
  return { ...file, blocks: file.blocks.map((block) => ({ ...block, overrides: normalizeOverrides(block.overrides) })) };
}
