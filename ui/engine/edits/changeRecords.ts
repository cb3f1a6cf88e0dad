/**
 * The undo records of the single edits a view asks for: each takes its `before` from the data as the page
 * holds it now. A deletion of a record that is not there is no change at all (null).
 *
 * @example
 *   raceDeletion(plan, 'r1') → { kind: 'race', before: race, after: null, goals: [the race goals of r1], goalsInPlace: [every goal from the first of them on] }
 *   blockDeletion(plan, 'unknown') === null
 *   planPartChange(plan, before, after, label).before.goalsInPlace → the plan's goals from the first of before.goals on
 */
import type { Change, PlanPart } from './changes';
import { emptyWeekEdits } from '../week/weekSessions';
import type { Block, FitnessTest, Goal, Plan, Race, WeekEdits } from '../types';

const byId = <T extends { id: string }>(list: readonly T[], id: string): T | null =>
  list.find((item) => item.id === id) ?? null;

export function blockSave(plan: Plan, block: Block): Change {
  return { kind: 'block', before: byId(plan.blocks, block.id), after: block };
}

export function blockDeletion(plan: Plan, id: string): Change | null {
  const before = byId(plan.blocks, id);
  return before && { kind: 'block', before, after: null };
}

export function raceSave(plan: Plan, race: Race): Change {
  return { kind: 'race', before: byId(plan.races, race.id), after: race, goals: [] };
}

/** The plan's goals from the first one that `leaves` on, in plan order; empty when none leaves. */
function goalsFromFirst(plan: Plan, leaves: (goal: Goal) => boolean): Goal[] {
  const first = plan.goals.findIndex(leaves);
  return first < 0 ? [] : plan.goals.slice(first);
}

export function raceDeletion(plan: Plan, id: string): Change | null {
  const before = byId(plan.races, id);
  const isRaceGoal = (goal: Goal) => goal.kind === 'race' && goal.raceId === id;
  const goals = plan.goals.filter(isRaceGoal);
  return before && { kind: 'race', before, after: null, goals, goalsInPlace: goalsFromFirst(plan, isRaceGoal) };
}

/** A part of the plan replaced by another; the goals that leave the plan can be put back in their places. */
export function planPartChange(plan: Plan, before: PlanPart, after: PlanPart, label: string): Change {
  const kept = new Set(after.goals.map((goal) => goal.id));
  const leaving = new Set(before.goals.filter((goal) => !kept.has(goal.id)).map((goal) => goal.id));
  const goalsInPlace = goalsFromFirst(plan, (goal) => leaving.has(goal.id));
  return { kind: 'planPart', before: goalsInPlace.length > 0 ? { ...before, goalsInPlace } : before, after, label };
}

export function goalSave(plan: Plan, goal: Goal): Change {
  return { kind: 'goal', before: byId(plan.goals, goal.id), after: goal };
}

export function goalDeletion(plan: Plan, id: string): Change | null {
  const before = byId(plan.goals, id);
  return before && { kind: 'goal', before, after: null };
}

export function commuteKmChange(plan: Plan, km: number): Change {
  return { kind: 'commuteKm', before: plan.commute.kmPerWeek, after: km };
}

export function commuteExceptionChange(plan: Plan, weekStart: string, km: number | null): Change {
  const { exceptions } = plan.commute;
  const before = Object.hasOwn(exceptions, weekStart) ? exceptions[weekStart] : null;
  return { kind: 'commuteException', weekStart, before, after: km };
}

export function weekEditsSave(byWeek: ReadonlyMap<string, WeekEdits>, edits: WeekEdits): Change {
  return { kind: 'weekEdits', before: byWeek.get(edits.weekStart) ?? emptyWeekEdits(edits.weekStart), after: edits };
}

export function testSave(tests: readonly FitnessTest[], test: FitnessTest): Change {
  return { kind: 'test', before: byId(tests, test.id), after: test };
}

export function testDeletion(tests: readonly FitnessTest[], id: string): Change | null {
  const before = byId(tests, id);
  return before && { kind: 'test', before, after: null };
}
