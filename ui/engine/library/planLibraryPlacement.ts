/**
 * Placing a library plan into an existing plan: the new blocks (and a recovery block after the race when
 * asked) take their span of the run lane, existing run blocks inside it are removed and those that reach
 * into it are cut back to the weeks outside it. The result is one undoable change of the block list.
 *
 * @example
 *   applyLibraryPlan(plan, request, { addRecovery: true }).change → { before: [old blocks], after: [pieces, new blocks] }
 */
import { restBlockKmCaps } from '../checks/planTables';
import { addDays, addWeeks, mondayOf, weeksBetween } from '../dates/dates';
import { blockWeeklyKm, clampBlock } from '../plan/plan';
import { type IdMaker, type LibraryPlan, type LibraryRequest, fitIdMaker, generateLibraryPlan } from './planLibrary';
import { roundHalfUp } from '../numbers/rounding';
import type { Block, GoalDistance, Plan } from '../types';

export interface BlocksChange {
  before: Block[];
  after: Block[];
}

export interface LibraryApplication extends LibraryPlan {
  /** The blocks to add, recovery included. */
  added: Block[];
  /** Existing run blocks inside the plan's span. */
  removed: Block[];
  /** Existing run blocks cut back to their weeks outside the span. */
  trimmed: { before: Block; after: Block[] }[];
  change: BlocksChange;
}

/** The Monday after the block's last week. */
export function blockEndWeek(block: Block): string {
  return addWeeks(block.startWeek, block.weeks);
}

/** The Sunday of the n-th week counted from the date's week (n = 1 is that week). */
export function lastDayOfWeekN(date: string, n: number): string {
  return addDays(mondayOf(date), n * 7 - 1);
}

const recoveryWeeks: Record<GoalDistance, number> = { '5k': 1, '10k': 1, half: 2, marathon: 3 };

export function recoveryAfterRace(distance: GoalDistance, peakKm: number, startWeek: string, id: string): Block {
  const weeks = recoveryWeeks[distance];
  const cap = restBlockKmCaps.recovery;
  return {
    id,
    lane: 'run',
    kind: 'recovery',
    name: 'Recovery',
    startWeek,
    weeks,
    startKm: Math.min(cap, roundHalfUp(peakKm * (distance === 'marathon' ? 0.3 : 0.45))),
    peakKm: Math.min(cap, roundHalfUp(peakKm * (weeks > 1 ? 0.6 : 0.45))),
    cutbackEvery: null,
    cutbackFactor: 1,
    overrides: {},
  };
}

/**
 * The weeks from index `from` up to `to` (exclusive) as a block of their own. Its km follow the block's
 * ramp without overrides and cutback rule; overrides and explicit cutback weeks move along with their weeks.
 */
export function sliceBlock(block: Block, from: number, to: number, id: string): Block {
  const ramp = blockWeeklyKm({ ...block, cutbackEvery: null, overrides: {} });
  const inPiece = (index: number) => index >= from && index < to;
  const overrides = Object.fromEntries(
    Object.entries(block.overrides)
      .filter(([key]) => inPiece(Number(key)))
      .map(([key, km]) => [String(Number(key) - from), km]),
  );
  const piece: Block = {
    ...block,
    id,
    startWeek: addWeeks(block.startWeek, from),
    weeks: to - from,
    startKm: ramp[from],
    peakKm: ramp[to - 1],
    overrides,
  };
  if (block.cutbackWeeks) piece.cutbackWeeks = block.cutbackWeeks.filter(inPiece).map((index) => index - from);
  return clampBlock(piece);
}

function trimToSpan(block: Block, spanStart: string, spanEnd: string, makeId: IdMaker): Block[] {
  const head = weeksBetween(block.startWeek, spanStart);
  const tail = weeksBetween(block.startWeek, spanEnd);
  const pieces: Block[] = [];
  if (head > 0) pieces.push(sliceBlock(block, 0, head, block.id));
  if (tail < block.weeks) pieces.push(sliceBlock(block, tail, block.weeks, pieces.length === 0 ? block.id : makeId('b')));
  return pieces;
}

export function applyLibraryPlan(
  plan: Plan,
  request: LibraryRequest,
  options: { addRecovery: boolean },
  makeId: IdMaker = fitIdMaker(),
): LibraryApplication {
  const library = generateLibraryPlan(request, makeId);
  const added = [...library.blocks];
  if (options.addRecovery) {
    added.push(recoveryAfterRace(request.distance, request.peakKm, addWeeks(mondayOf(request.raceDate), 1), makeId('b')));
  }
  const spanStart = added[0].startWeek;
  const spanEnd = blockEndWeek(added[added.length - 1]);
  const removed: Block[] = [];
  const trimmed: LibraryApplication['trimmed'] = [];
  for (const block of plan.blocks) {
    if (block.lane !== 'run' || blockEndWeek(block) <= spanStart || block.startWeek >= spanEnd) continue;
    if (block.startWeek >= spanStart && blockEndWeek(block) <= spanEnd) removed.push(block);
    else trimmed.push({ before: block, after: trimToSpan(block, spanStart, spanEnd, makeId) });
  }
  const change = {
    before: [...removed, ...trimmed.map((trim) => trim.before)],
    after: [...trimmed.flatMap((trim) => trim.after), ...added],
  };
  return { ...library, added, removed, trimmed, change };
}

/** The plan with a block-list change applied: dropped blocks removed, changed and new blocks after the rest. */
export function applyBlocksChange(plan: Plan, change: BlocksChange): Plan {
  const afterIds = new Set(change.after.map((block) => block.id));
  const touched = new Set([...change.before.map((block) => block.id), ...afterIds]);
  return { ...plan, blocks: [...plan.blocks.filter((block) => !touched.has(block.id)), ...change.after] };
}
