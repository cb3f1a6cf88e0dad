/**
 * How an undoable change reaches the store: the writes it takes, in the order the store must see them, and
 * the one command that sends them. A change of several writes goes as one plan change, which the store
 * keeps whole or not at all; before it is sent it is checked with the store's rules, so that a record the
 * store would refuse is named at once.
 *
 * @example
 *   changeSteps({ kind: 'race', before: null, after: race, goals: [goal] })
 *     → [{ kind: 'saveRace', race }, { kind: 'saveGoal', goal }]
 *   changeCommand(sameChange) → { kind: 'planChange', writes: [those two], what: 'save “City Marathon”' }
 *   changeRefusal({ kind: 'blocks', before: [], after: [{ ...block, weeks: 105 }, other], label })
 *     === 'Could not save the blocks: invalid block “Base”. Nothing was changed.'
 */
import type { Change } from './changes';
import { type ChangeStep, type RecordWrite, writeFailure } from './planWrites';
import { isStorableBlock, isStorableGoal, isStorableRace } from '../share/storeRules';
import type { Block, Goal, Race } from '../types';

type SeveralWrites = Extract<Change, { kind: 'blocks' | 'planPart' | 'race' }>;

const missingFrom = <T extends { id: string }>(before: readonly T[], after: readonly T[]) => {
  const kept = new Set(after.map((item) => item.id));
  return before.filter((item) => !kept.has(item.id));
};

const saveBlocks = (blocks: readonly Block[]): RecordWrite[] => blocks.map((block) => ({ kind: 'saveBlock', block }));
const saveRaces = (races: readonly Race[]): RecordWrite[] => races.map((race) => ({ kind: 'saveRace', race }));
const saveGoals = (goals: readonly Goal[]): RecordWrite[] => goals.map((goal) => ({ kind: 'saveGoal', goal }));
const deleteAll = (kind: 'deleteBlock' | 'deleteRace' | 'deleteGoal', records: readonly { id: string }[]): RecordWrite[] =>
  records.map(({ id }) => ({ kind, id }));

/**
 * The goals written again in their old places: the goals that followed them are written again after
 * them (the store lists goals in the order they were written).
 */
function goalsBack(goals: readonly Goal[], inPlace: readonly Goal[] | undefined): RecordWrite[] {
  if (!inPlace) return saveGoals(goals);
  return [...deleteAll('deleteGoal', missingFrom(inPlace, goals)), ...saveGoals(inPlace)];
}

/** The record writes of a change that may take several, in order. */
function recordWrites(change: SeveralWrites): RecordWrite[] {
  switch (change.kind) {
    case 'blocks':
      return [...deleteAll('deleteBlock', missingFrom(change.before, change.after)), ...saveBlocks(change.after)];
    case 'race':
      if (!change.after) return change.before ? [{ kind: 'deleteRace', id: change.before.id }] : [];
      // A race added back brings the race goals that its deletion took with it.
      return [{ kind: 'saveRace', race: change.after }, ...(change.before ? [] : goalsBack(change.goals ?? [], change.goalsInPlace))];
    case 'planPart': {
      const { before, after } = change;
      return [
        ...deleteAll('deleteGoal', missingFrom(before.goals, after.goals)),
        ...deleteAll('deleteBlock', missingFrom(before.blocks, after.blocks)),
        ...deleteAll('deleteRace', missingFrom(before.races, after.races)),
        ...saveRaces(after.races),
        ...goalsBack(after.goals, after.goalsInPlace),
        ...saveBlocks(after.blocks),
      ];
    }
  }
}

/** The writes that carry the change out, in order. */
export function changeSteps(change: Change): ChangeStep[] {
  switch (change.kind) {
    case 'blocks':
    case 'race':
    case 'planPart':
      return recordWrites(change);
    case 'block':
      if (change.after) return [{ kind: 'saveBlock', block: change.after }];
      return change.before ? [{ kind: 'deleteBlock', id: change.before.id }] : [];
    case 'goal':
      if (change.after) return [{ kind: 'saveGoal', goal: change.after }];
      return change.before ? [{ kind: 'deleteGoal', id: change.before.id }] : [];
    case 'commuteKm':
      return [{ kind: 'setCommuteKm', km: change.after }];
    case 'commuteException':
      return [{ kind: 'setCommuteException', weekStart: change.weekStart, km: change.after }];
    case 'weekEdits':
      return [{ kind: 'saveWeekEdits', edits: change.after }];
    case 'test':
      if (change.after) return [{ kind: 'saveTest', test: change.after }];
      return change.before ? [{ kind: 'deleteTest', id: change.before.id }] : [];
  }
}

/** The words after "Could not " when a change of several writes fails. */
function changeWhat(change: SeveralWrites): string {
  switch (change.kind) {
    case 'blocks':
      return 'save the blocks';
    case 'planPart':
      return 'save the plan';
    case 'race':
      return change.after ? `save “${change.after.name}”` : 'delete the race';
  }
}

/** The one command that stores the change: its single write, a plan change of its several, or none. */
export function changeCommand(change: Change): ChangeStep | null {
  if (change.kind !== 'blocks' && change.kind !== 'race' && change.kind !== 'planPart') return changeSteps(change)[0] ?? null;
  const writes = recordWrites(change);
  if (writes.length < 2) return writes[0] ?? null;
  return { kind: 'planChange', writes, what: changeWhat(change) };
}

function writeRefusal(write: RecordWrite): string | null {
  switch (write.kind) {
    case 'saveBlock':
      return isStorableBlock(write.block) ? null : `invalid block “${write.block.name}”`;
    case 'saveRace':
      return isStorableRace(write.race) ? null : `invalid race “${write.race.name}”`;
    case 'saveGoal':
      return isStorableGoal(write.goal) ? null : `invalid goal “${write.goal.label}”`;
    default:
      return null;
  }
}

/**
 * The error banner's text when a change of several writes cannot be stored whole, or null when it can. A
 * change of one write is left to the store, whose refusal leaves nothing behind.
 */
export function changeRefusal(change: Change): string | null {
  const command = changeCommand(change);
  if (command?.kind !== 'planChange') return null;
  for (const write of command.writes) {
    const refusal = writeRefusal(write);
    if (refusal !== null) return writeFailure(command, refusal);
  }
  return null;
}
