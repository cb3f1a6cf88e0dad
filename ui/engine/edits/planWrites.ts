/**
 * The single writes that store one user change each: what a write does to the page's own copy of the
 * plan, the week edits and the fitness tests, and the words that name it in a failure message. The shell
 * changes its state with these first and sends the matching command second.
 *
 * @example
 *   applyPlanWrite(plan, { kind: 'deleteRace', id: 'r1' }) // the race and its race goals are gone
 *   writeWhat({ kind: 'saveBlock', block }) === 'save “Spring build”'
 *   writeFailure({ kind: 'planChange', writes, what: 'save the plan' }, 'disk full') === 'Could not save the plan: disk full. Nothing was changed.'
 */
import type { Block, FitnessTest, Goal, Plan, Race, WeekEdits } from '../types';

export type PlanWrite =
  | { kind: 'saveBlock'; block: Block }
  | { kind: 'deleteBlock'; id: string }
  | { kind: 'setCommuteKm'; km: number }
  /** A null km removes the week's exception. */
  | { kind: 'setCommuteException'; weekStart: string; km: number | null }
  | { kind: 'saveRace'; race: Race }
  | { kind: 'deleteRace'; id: string }
  | { kind: 'saveGoal'; goal: Goal }
  | { kind: 'deleteGoal'; id: string };

/** A write of one race, goal or block: what a plan change of several writes is made of. */
export type RecordWrite = Extract<PlanWrite, { kind: 'saveBlock' | 'deleteBlock' | 'saveRace' | 'deleteRace' | 'saveGoal' | 'deleteGoal' }>;

/**
 * One command's worth of a change: a plan write, a write of a week's edits or of a fitness test, or a plan
 * change of several record writes, which the store keeps whole or not at all. `what` names the change in
 * its failure message.
 */
export type ChangeStep =
  | PlanWrite
  | { kind: 'saveWeekEdits'; edits: WeekEdits }
  | { kind: 'saveTest'; test: FitnessTest }
  | { kind: 'deleteTest'; id: string }
  | { kind: 'planChange'; writes: RecordWrite[]; what: string };

function replaceOrAppend<T extends { id: string }>(list: readonly T[], record: T): T[] {
  return list.some((item) => item.id === record.id)
    ? list.map((item) => (item.id === record.id ? record : item))
    : [...list, record];
}

const withoutId = <T extends { id: string }>(list: readonly T[], id: string) => list.filter((item) => item.id !== id);

function withException(exceptions: Readonly<Record<string, number>>, weekStart: string, km: number | null) {
  const next = { ...exceptions };
  if (km === null) delete next[weekStart];
  else next[weekStart] = km;
  return next;
}

/** The plan as it stands once the write is stored; the given plan is left as it was. */
export function applyPlanWrite(plan: Plan, write: PlanWrite): Plan {
  switch (write.kind) {
    case 'saveBlock':
      return { ...plan, blocks: replaceOrAppend(plan.blocks, write.block) };
    case 'deleteBlock':
      return { ...plan, blocks: withoutId(plan.blocks, write.id) };
    case 'setCommuteKm':
      return { ...plan, commute: { ...plan.commute, kmPerWeek: write.km } };
    case 'setCommuteException':
      return {
        ...plan,
        commute: { ...plan.commute, exceptions: withException(plan.commute.exceptions, write.weekStart, write.km) },
      };
    case 'saveRace':
      return { ...plan, races: replaceOrAppend(plan.races, write.race) };
    case 'deleteRace':
      // The store deletes a race's goals with it.
      return {
        ...plan,
        races: withoutId(plan.races, write.id),
        goals: plan.goals.filter((goal) => goal.kind !== 'race' || goal.raceId !== write.id),
      };
    case 'saveGoal':
      return { ...plan, goals: replaceOrAppend(plan.goals, write.goal) };
    case 'deleteGoal':
      return { ...plan, goals: withoutId(plan.goals, write.id) };
  }
}

/** A copy ordered by date as text; tests of one day keep their order. */
export function testsByDate(tests: readonly FitnessTest[]): FitnessTest[] {
  return [...tests].sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

/** The tests with the test saved (replaced by id or appended), ordered by date. */
export function testsWith(tests: readonly FitnessTest[], test: FitnessTest): FitnessTest[] {
  return testsByDate(replaceOrAppend(tests, test));
}

export function testsWithout(tests: readonly FitnessTest[], id: string): FitnessTest[] {
  return withoutId(tests, id);
}

/** The week edits by Monday with the week's edits put in (a new map). */
export function weekEditsWith(byWeek: ReadonlyMap<string, WeekEdits>, edits: WeekEdits): Map<string, WeekEdits> {
  return new Map(byWeek).set(edits.weekStart, edits);
}

/** The words after "Could not " in the message of a failed step. */
export function writeWhat(step: ChangeStep): string {
  switch (step.kind) {
    case 'saveBlock':
      return `save “${step.block.name}”`;
    case 'deleteBlock':
      return 'delete the block';
    case 'setCommuteKm':
      return 'save the commute';
    case 'setCommuteException':
      return 'save the commute exception';
    case 'saveRace':
      return `save “${step.race.name}”`;
    case 'deleteRace':
      return 'delete the race';
    case 'saveGoal':
      return `save “${step.goal.label}”`;
    case 'deleteGoal':
      return 'delete the goal';
    case 'saveWeekEdits':
      return 'save the week';
    case 'saveTest':
      return 'save the test';
    case 'deleteTest':
      return 'delete the test';
    case 'planChange':
      return step.what;
  }
}

/** The error banner's text when the store refused the step; a refused plan change stored none of its writes. */
export function writeFailure(step: ChangeStep, error: string): string {
  const failure = `Could not ${writeWhat(step)}: ${error}`;
  if (step.kind !== 'planChange') return failure;
  return `${failure}${/[.!?]$/.test(failure) ? '' : '.'} Nothing was changed.`;
}
