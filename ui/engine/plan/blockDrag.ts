/**
 * The edits a block drag on the plan timeline makes: a move, or a new left or right edge, always kept
 * inside the free weeks of the block's lane and within 1 to 104 weeks. Each override and chosen cutback
 * week stays on its calendar week when the left edge moves: the stored ones, and those of an unsaved copy
 * of the block carried across the drag.
 *
 * @example
 *   // an 8-week block whose next neighbour starts 10 weeks after its start
 *   dragBlockEdit(plan, block, 'right', 40).weeks === 10
 */
import { addWeeks, weeksBetween } from '../dates/dates';
import { clamp } from '../numbers/rounding';
import { maxBlockWeeks } from './plan';
import type { Block, Plan } from '../types';

export type BlockDragMode = 'move' | 'left' | 'right';

/** The free weeks around a block, as week offsets from its start: [lo, hi) holds no other block of its lane. */
export interface FreeRange {
  lo: number;
  hi: number;
}

export function blockFreeRange(plan: Plan, block: Block): FreeRange {
  let lo = -Infinity;
  let hi = Infinity;
  for (const other of plan.blocks) {
    if (other.id === block.id || other.lane !== block.lane) continue;
    const d = weeksBetween(block.startWeek, other.startWeek);
    const end = d + other.weeks;
    if (end <= 0) lo = Math.max(lo, end);
    else if (d >= block.weeks) hi = Math.min(hi, d);
  }
  return { lo, hi };
}

/** Every override at week k moves to week k − offset; those that fall outside 0 … n − 1 are dropped. */
export function shiftOverrides(overrides: Record<string, number>, offset: number, n: number): Record<string, number> {
  const shifted: Record<string, number> = {};
  for (const [key, km] of Object.entries(overrides)) {
    const index = Number(key) - offset;
    if (index >= 0 && index < n) shifted[String(index)] = km;
  }
  return shifted;
}

function shiftIndexes(indexes: readonly number[], offset: number, n: number): number[] {
  return indexes.map((k) => k - offset).filter((k) => k >= 0 && k < n);
}

function shiftCutbacks(block: Block, offset: number, n: number): Pick<Block, 'cutbackWeeks'> {
  if (!block.cutbackWeeks) return {};
  return { cutbackWeeks: shiftIndexes(block.cutbackWeeks, offset, n) };
}

/** The block after a drag of `delta` whole weeks in the given mode. */
export function dragBlockEdit(plan: Plan, block: Block, mode: BlockDragMode, delta: number): Block {
  const { lo, hi } = blockFreeRange(plan, block);
  const { weeks } = block;
  if (mode === 'move') {
    const p = clamp(delta, lo, hi - weeks);
    return { ...block, startWeek: addWeeks(block.startWeek, p) };
  }
  if (mode === 'left') {
    const p = clamp(delta, Math.max(lo, weeks - maxBlockWeeks), weeks - 1);
    const newWeeks = weeks - p;
    return {
      ...block,
      startWeek: addWeeks(block.startWeek, p),
      weeks: newWeeks,
      overrides: shiftOverrides(block.overrides, p, newWeeks),
      ...shiftCutbacks(block, p, newWeeks),
    };
  }
  const newWeeks = clamp(weeks + delta, 1, Math.min(maxBlockWeeks, hi));
  return {
    ...block,
    weeks: newWeeks,
    overrides: shiftOverrides(block.overrides, 0, newWeeks),
    ...shiftCutbacks(block, 0, newWeeks),
  };
}

/** Whole weeks between the press and the pointer now. */
export function dragDeltaWeeks(x: number, startX: number, weekPx: number): number {
  return Math.round((x - startX) / weekPx);
}

/** A drag changed the block when its preview starts elsewhere or has another length. */
export function dragChangedBlock(orig: Block, preview: Block | null): preview is Block {
  return preview !== null && (preview.startWeek !== orig.startWeek || preview.weeks !== orig.weeks);
}

/**
 * How far a change of placement moves each week index: a new left edge (the end kept) moves the indexes by
 * the weeks the start moved, so that each week stays on its calendar week; a move or a new right edge
 * keeps them.
 */
export function placementShift(before: Block, after: Block): number {
  const startShift = weeksBetween(before.startWeek, after.startWeek);
  return startShift + after.weeks === before.weeks ? startShift : 0;
}

/**
 * The week overrides and chosen cutback weeks of an unsaved copy of `before` once the stored block has been
 * placed anew as `after` (a drag, or its undo), for a copy `weeks` long. The stored ones are `after`'s; each
 * unsaved change (an override typed or cleared, a week list replaced by a rule) keeps its calendar week
 * exactly as a stored one moves, and what falls outside the block is dropped, as the drag drops it.
 */
export function carriedWeekEdits(copy: Block, before: Block, after: Block, weeks: number): Pick<Block, 'overrides' | 'cutbackWeeks'> {
  const shift = placementShift(before, after);
  const overrides = shiftOverrides(after.overrides, 0, weeks);
  for (const key of new Set([...Object.keys(before.overrides), ...Object.keys(copy.overrides)])) {
    if (copy.overrides[key] === before.overrides[key]) continue;
    const index = Number(key) - shift;
    if (index < 0 || index >= weeks) continue;
    if (Object.hasOwn(copy.overrides, key)) overrides[String(index)] = copy.overrides[key];
    else delete overrides[String(index)];
  }
  const cutbackWeeks =
    JSON.stringify(copy.cutbackWeeks) === JSON.stringify(before.cutbackWeeks)
      ? after.cutbackWeeks && shiftIndexes(after.cutbackWeeks, 0, weeks)
      : copy.cutbackWeeks && shiftIndexes(copy.cutbackWeeks, shift, weeks);
  return cutbackWeeks ? { overrides, cutbackWeeks } : { overrides };
}
