/**
 * How an undoable change reaches the store: the writes it takes, in the order the store must see them,
 * and the check that refuses a change of several writes before the first one is sent, so that a record
 * the store would refuse can never leave the plan half-changed.
 *
 * @example
 *   changeSteps({ kind: 'race', before: null, after: race, goals: [goal] })
 *     → [{ kind: 'saveRace', race }, { kind: 'saveGoal', goal }]
 *   changeRefusal({ kind: 'blocks', before: [], after: [{ ...block, weeks: 105 }], label }) === 'invalid block “Base”'
 */
import type { Change } from './changes';
import type { ChangeStep } from './planWrites';
import { isStorableBlock, isStorableGoal, isStorableRace } from '../share/storeRules';
import type { Block, Goal, Race } from '../types';

const missingFrom = <T extends { id: string }>(before: readonly T[], after: readonly T[]) => {
  const kept = new Set(after.map((item) => item.id));
  return before.filter((item) => !kept.has(item.id));
};

const saveBlocks = (blocks: readonly Block[]): ChangeStep[] => blocks.map((block) => ({ kind: 'saveBlock', block }));
const saveRaces = (races: readonly Race[]): ChangeStep[] => races.map((race) => ({ kind: 'saveRace', race }));
const saveGoals = (goals: readonly Goal[]): ChangeStep[] => goals.map((goal) => ({ kind: 'saveGoal', goal }));
const deleteAll = (kind: 'deleteBlock' | 'deleteRace' | 'deleteGoal', records: readonly { id: string }[]): ChangeStep[] =>
  records.map(({ id }) => ({ kind, id }));

/**
 * The race goals written again in their old places: the goals that followed them are written again after
 * them (the store lists goals in the order they were written).
 */
function goalsBack(goals: readonly Goal[], inPlace: readonly Goal[] | undefined): ChangeStep[] {
  if (!inPlace) return saveGoals(goals);
  return [...deleteAll('deleteGoal', missingFrom(inPlace, goals)), ...saveGoals(inPlace)];
}

/** The writes that carry the change out, in order. */
export function changeSteps(change: Change): ChangeStep[] {
  switch (change.kind) {
    case 'block':
      if (change.after) return [{ kind: 'saveBlock', block: change.after }];
      return change.before ? [{ kind: 'deleteBlock', id: change.before.id }] : [];
    case 'blocks':
      return [...deleteAll('deleteBlock', missingFrom(change.before, change.after)), ...saveBlocks(change.after)];
    case 'race':
      if (!change.after) return change.before ? [{ kind: 'deleteRace', id: change.before.id }] : [];
      // A race added back brings the race goals that its deletion took with it.
      return [{ kind: 'saveRace', race: change.after }, ...(change.before ? [] : goalsBack(change.goals ?? [], change.goalsInPlace))];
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
    case 'planPart': {
      const { before, after } = change;
      return [
        ...deleteAll('deleteGoal', missingFrom(before.goals, after.goals)),
        ...deleteAll('deleteBlock', missingFrom(before.blocks, after.blocks)),
        ...deleteAll('deleteRace', missingFrom(before.races, after.races)),
        ...saveRaces(after.races),
        ...saveGoals(after.goals),
        ...saveBlocks(after.blocks),
      ];
    }
  }
}

function stepRefusal(step: ChangeStep): string | null {
  switch (step.kind) {
    case 'saveBlock':
      return isStorableBlock(step.block) ? null : `invalid block “${step.block.name}”`;
    case 'saveRace':
      return isStorableRace(step.race) ? null : `invalid race “${step.race.name}”`;
    case 'saveGoal':
      return isStorableGoal(step.goal) ? null : `invalid goal “${step.goal.label}”`;
    default:
      return null;
  }
}

/**
 * Why a change of several writes cannot be stored whole, or null when it can. A change of one write is
 * left to the store, whose refusal leaves nothing behind.
 */
export function changeRefusal(change: Change): string | null {
  const steps = changeSteps(change);
  if (steps.length < 2) return null;
  for (const step of steps) {
    const refusal = stepRefusal(step);
    if (refusal !== null) return refusal;
  }
  return null;
}

/** The words after "Could not " when a change of several writes is refused. */
export function changeWhat(change: Change): string {
  switch (change.kind) {
    case 'blocks':
      return 'save the blocks';
    case 'planPart':
      return 'save the plan';
    case 'race':
      return change.after ? `save “${change.after.name}”` : 'delete the race';
    default:
      return 'save the change';
  }
}
