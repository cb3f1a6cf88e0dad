/**
 * The callbacks through which the views change the plan, a week's edits and the fitness tests: each
 * builds one undoable change from the data as the page holds it now and records it.
 *
 * @example
 *   await actions.deleteRace('r1'); // one undo step that also brings the race goals back
 */
import type { RefObject } from 'react';
import {
  blockDeletion,
  blockSave,
  commuteExceptionChange,
  commuteKmChange,
  goalDeletion,
  goalSave,
  planPartChange,
  raceDeletion,
  raceSave,
  testDeletion,
  testSave,
  weekEditsSave,
} from '../../engine/edits/changeRecords';
import type { Change } from '../../engine/edits/changes';
import type { FitnessTest, Plan, WeekEdits } from '../../engine/types';
import type { PlanActions } from '../../engine/viewInputs';
import type { AppData } from '../data/appData';

export interface UndoableActions {
  actions: PlanActions;
  onSaveEdits(edits: WeekEdits): Promise<boolean>;
  onSaveTest(test: FitnessTest): Promise<boolean>;
  onDeleteTest(id: string): Promise<boolean>;
}

const noPlan: Plan = { races: [], goals: [], blocks: [], commute: { kmPerWeek: 0, exceptions: {} } };

export function createUndoableActions(
  recordChange: (change: Change) => Promise<boolean>,
  latest: RefObject<AppData>,
): UndoableActions {
  const plan = () => latest.current.plan ?? noPlan;
  // A deletion of something that is not there records nothing.
  const recordIfAny = async (change: Change | null) => change === null || recordChange(change);
  return {
    actions: {
      saveBlock: (block) => recordChange(blockSave(plan(), block)),
      replaceBlocks: (before, after, label) => recordChange({ kind: 'blocks', before, after, label }),
      replacePart: (before, after, label) => recordChange(planPartChange(plan(), before, after, label)),
      deleteBlock: (id) => recordIfAny(blockDeletion(plan(), id)),
      setCommuteKm: (km) => recordChange(commuteKmChange(plan(), km)),
      setCommuteException: (weekStart, km) => recordChange(commuteExceptionChange(plan(), weekStart, km)),
      saveRace: (race) => recordChange(raceSave(plan(), race)),
      deleteRace: (id) => recordIfAny(raceDeletion(plan(), id)),
      saveGoal: (goal) => recordChange(goalSave(plan(), goal)),
      deleteGoal: (id) => recordIfAny(goalDeletion(plan(), id)),
    },
    onSaveEdits: (edits) => recordChange(weekEditsSave(latest.current.weekEdits, edits)),
    onSaveTest: (test) => recordChange(testSave(latest.current.tests, test)),
    onDeleteTest: (id) => recordIfAny(testDeletion(latest.current.tests, id)),
  };
}
