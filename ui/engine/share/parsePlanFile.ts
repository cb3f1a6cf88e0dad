/**
 * Reading a received plan file. A file from another person is outside input: every block, race and goal
 * must be one the plan store accepts, so that accepting the file can never save half of it, and its
 * weeks must be real dates, so that the preview can work out its window.
 *
 * @example
 *   parsePlanFile('[]') // throws Error("This isn't a Paceloom plan file.")
 */
import { normalizeOverrides } from '../plan/normalizePlan';
import { weekTemplates } from '../week/weekTemplates';
import { planFileKind, planFileVersion, type PlanFile } from './planFile';
import { isCalendarDate, isObject, isStorableBlock, isStorableGoal, isStorableRace } from './storeRules';

export const planFileMessages = {
  notJson: 'This isn\'t a Paceloom file (not JSON).',
  notPlan: 'This isn\'t a Paceloom plan file.',
  newer: 'This plan file comes from a newer Paceloom: update the app to open it.',
  incomplete: 'This plan file is incomplete.',
  invalidBlock: 'This plan file has an invalid block.',
  invalidRace: 'This plan file has an invalid race.',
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
    Array.isArray(goals) &&
    goals.every(isStorableGoal)
  );
}

function hasBlockKeys(block: unknown): boolean {
  if (!isObject(block)) return false;
  const named = ['id', 'startWeek', 'lane', 'kind'].every((key) => block[key] !== undefined && block[key] !== null && block[key] !== '');
  return named && typeof block.weeks === 'number' && block.weeks > 0;
}

// The week generator plans a block from its kind's template: a kind it has none for could be stored, but
// every week view of the plan would then fail.
function hasPlannableKind(block: unknown): boolean {
  return isObject(block) && typeof block.kind === 'string' && Object.hasOwn(weekTemplates, block.kind);
}

/** The file, or an Error with the message of the first check that fails. */
export function parsePlanFile(text: string): PlanFile {
  const value = parseJson(text);
  if (!isObject(value) || value.kind !== planFileKind) throw new Error(planFileMessages.notPlan);
  if (typeof value.version !== 'number' || value.version > planFileVersion) throw new Error(planFileMessages.newer);
  if (!isComplete(value)) throw new Error(planFileMessages.incomplete);
  const file = value as unknown as PlanFile;
  const validBlock = (block: unknown) => hasBlockKeys(block) && hasPlannableKind(block) && isStorableBlock(block);
  if (!file.blocks.every(validBlock)) throw new Error(planFileMessages.invalidBlock);
  if (!file.races.every(isStorableRace)) throw new Error(planFileMessages.invalidRace);
  // The plan model looks overrides up by plain week index, as in a plan loaded from the store.
  return { ...file, blocks: file.blocks.map((block) => ({ ...block, overrides: normalizeOverrides(block.overrides) })) };
}
