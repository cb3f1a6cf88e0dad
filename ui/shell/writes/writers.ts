/**
 * The plain writes: each changes the page's state at once and then sends the one command that stores it.
 * They record nothing on the undo stack; the undoable actions are built on top of them.
 *
 * @example
 *   const writers = createWriters(flows.write, commands);
 *   await writers.runStep({ kind: 'deleteRace', id: 'r1' }); // the race and its goals leave the state, then delete_race
 */
import type { Commands } from '../../engine/commands/commands';
import { type ChangeStep, writeFailure } from '../../engine/edits/planWrites';
import { withIgnored, withStep } from '../data/appData';
import type { DataFlows } from '../data/dataFlows';

export interface Writers {
  /** Carries out one write of a plan, week-edit or test change: whether the store took it; never rejects. */
  runStep(step: ChangeStep): Promise<boolean>;
  /** Not undoable; never rejects. */
  writeIgnored(findingId: string, ignored: boolean): Promise<void>;
}

function sendStep(commands: Commands, step: ChangeStep): Promise<void> {
  switch (step.kind) {
    case 'saveBlock':
      return commands.upsertBlock(step.block);
    case 'deleteBlock':
      return commands.deleteBlock(step.id);
    case 'setCommuteKm':
      return commands.setCommuteKm(step.km);
    case 'setCommuteException':
      return commands.setCommuteException(step.weekStart, step.km);
    case 'saveRace':
      return commands.upsertRace(step.race);
    case 'deleteRace':
      return commands.deleteRace(step.id);
    case 'saveGoal':
      return commands.upsertGoal(step.goal);
    case 'deleteGoal':
      return commands.deleteGoal(step.id);
    case 'saveWeekEdits':
      return commands.saveWeekEdits(step.edits);
    case 'saveTest':
      return commands.upsertFitnessTest(step.test);
    case 'deleteTest':
      return commands.deleteFitnessTest(step.id);
    case 'planChange':
      return commands.applyPlanChange(step.writes);
  }
}

export function createWriters(write: DataFlows['write'], commands: Commands): Writers {
  const runStep = (step: ChangeStep) =>
    write(
      (data) => withStep(data, step),
      () => sendStep(commands, step),
      (error) => writeFailure(step, error),
    );
  return {
    runStep,
    writeIgnored: async (findingId, ignored) => {
      await write(
        (data) => withIgnored(data, findingId, ignored),
        () => commands.setFindingIgnored(findingId, ignored),
        (error) => `Could not update the finding: ${error}`,
      );
    },
  };
}
