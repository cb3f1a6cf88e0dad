/**
 * Merging a received plan file into the receiver's plan: the file's window replaces the same weeks of
 * the lanes it concerns, own blocks that reach outside the window keep their outer parts, and the rest
 * of the plan (other lanes, the commute, goals that are not race goals) stays as it is.
 *
 * @example
 *   mergePlanFile(plan, parsePlanFile(text)).cut // [{ name: 'Build', endsBefore: '2026-03-02' }]
 */
import type { PlanPart } from '../edits/changes';
import { addWeeks, mondayOf } from '../dates/dates';
import { newId } from '../plan/plan';
import type { Block, Goal, Lane, Plan } from '../types';
import { clipBlock, lastWeekOf, planFileEndWeek, type PlanFile } from './planFile';

export interface PlanCut {
  /** Name of the own block that was shortened. */
  name: string;
  /** Set when a part before the window remains. */
  endsBefore?: string;
  /** Set when a part after the window remains. */
  resumesOn?: string;
}

export interface PlanMerge {
  /** What leaves the receiver's plan. */
  before: PlanPart;
  /** What enters it. */
  after: PlanPart;
  result: Plan;
  cut: PlanCut[];
  from: string;
  to: string;
}

interface OuterParts {
  kept: Block[];
  cut: PlanCut[];
}

/** The head before and the tail after the window of each overlapping block. */
function outerParts(overlapping: readonly Block[], from: string, to: string, makeId: (prefix: string) => string): OuterParts {
  const kept: Block[] = [];
  const cut: PlanCut[] = [];
  const after = addWeeks(to, 1);
  for (const block of overlapping) {
    const head = block.startWeek < from ? clipBlock(block, block.startWeek, addWeeks(from, -1)) : null;
    const tailPart = lastWeekOf(block) > to ? clipBlock(block, after, lastWeekOf(block)) : null;
    const tail = tailPart && head ? { ...tailPart, id: makeId('b') } : tailPart;
    if (head) kept.push(head);
    if (tail) kept.push(tail);
    if (head || tail) {
      cut.push({ name: block.name, ...(head ? { endsBefore: from } : {}), ...(tail ? { resumesOn: after } : {}) });
    }
  }
  return { kept, cut };
}

function incomingGoals(file: PlanFile, raceIds: ReadonlyMap<string, string>, makeId: (prefix: string) => string): Goal[] {
  return file.goals.flatMap((goal): Goal[] => {
    if (goal.kind !== 'race') return [{ ...goal, id: makeId('g') }];
    const raceId = raceIds.get(goal.raceId);
    return raceId === undefined ? [] : [{ ...goal, id: makeId('g'), raceId }];
  });
}

/**
 * `make`, never giving one id twice: a new id is the time to the millisecond and four random characters,
 * and a merge of thousands of blocks hands out many within one millisecond, where two alike would store
 * one record over the other.
 */
function distinctIds(make: (prefix: string) => string): (prefix: string) => string {
  const given = new Set<string>();
  return (prefix) => {
    let id = make(prefix);
    while (given.has(id)) id = make(prefix);
    given.add(id);
    return id;
  };
}

export function mergePlanFile(plan: Plan, file: PlanFile, makeId: (prefix: string) => string = distinctIds(newId)): PlanMerge {
  const from = mondayOf(file.startWeek);
  const to = planFileEndWeek(file);
  const after = addWeeks(to, 1);
  const lanes = new Set<Lane>([...file.blocks.map((b) => b.lane), ...file.races.map((r) => r.lane)]);

  const overlapping = plan.blocks.filter((b) => lanes.has(b.lane) && b.startWeek <= to && lastWeekOf(b) >= from);
  const replacedRaces = plan.races.filter((r) => lanes.has(r.lane) && r.date >= from && r.date < after);
  const replacedRaceIds = new Set(replacedRaces.map((r) => r.id));
  const replacedGoals = plan.goals.filter((g) => g.kind === 'race' && replacedRaceIds.has(g.raceId));

  const { kept, cut } = outerParts(overlapping, from, to, makeId);
  const newRaceIds = new Map<string, string>();
  const races = file.races.map((race) => {
    const id = makeId('r');
    newRaceIds.set(race.id, id);
    return { ...race, id };
  });
  const goals = incomingGoals(file, newRaceIds, makeId);
  const blocks = [...kept, ...file.blocks.map((block) => ({ ...block, id: makeId('b') }))];

  const leaving = { blocks: new Set(overlapping), races: new Set(replacedRaces), goals: new Set(replacedGoals) };
  return {
    before: { blocks: overlapping, races: replacedRaces, goals: replacedGoals },
    after: { blocks, races, goals },
    result: {
      ...plan,
      blocks: [...plan.blocks.filter((b) => !leaving.blocks.has(b)), ...blocks],
      races: [...plan.races.filter((r) => !leaving.races.has(r)), ...races],
      goals: [...plan.goals.filter((g) => !leaving.goals.has(g)), ...goals],
    },
    cut,
    from,
    to,
  };
}

/**
 * True while `plan` still holds every record the merge brought in under an id of its own: an undo of the
 * merge takes those out again, while a later reload reads the same records back in the store's own form.
 */
export function planHoldsMerge(plan: Plan, merge: Pick<PlanMerge, 'before' | 'after'>): boolean {
  const holdsNew = <T extends { id: string }>(list: readonly T[], before: readonly T[], after: readonly T[]) => {
    const had = new Set(before.map((record) => record.id));
    const held = new Set(list.map((record) => record.id));
    return after.every((record) => had.has(record.id) || held.has(record.id));
  };
  const { before, after } = merge;
  return holdsNew(plan.blocks, before.blocks, after.blocks) && holdsNew(plan.races, before.races, after.races) && holdsNew(plan.goals, before.goals, after.goals);
}
