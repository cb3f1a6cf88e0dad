/**
 * The Season view's edits as new values: a key session's chosen alternative, a week's km, a lighter
 * week, and the edge between two blocks. The inputs are never changed.
 *
 * @example
 *   moveBlockBoundary(base, build, 2) // base two weeks longer, build two weeks later and shorter
 */
import { addWeeks } from '../dates/dates';
import { clampBlock, isCutbackWeek } from '../plan/plan';
import { roundHalfUp } from '../numbers/rounding';
import type { Block, SessionChoice, SessionEdit, WeekEdits } from '../types';

export function setSessionChoice(weekEdits: WeekEdits, sessionId: string, choice: SessionChoice | null): WeekEdits {
  const { choice: _old, ...entry }: SessionEdit = weekEdits.sessions[sessionId] ?? {};
  let edit: SessionEdit = entry;
  if (choice) {
    const { workout: _workout, title: _title, ...rest } = entry;
    edit = { ...rest, choice };
  }
  const { [sessionId]: _previous, ...others } = weekEdits.sessions;
  const sessions = Object.keys(edit).length === 0 ? others : { ...others, [sessionId]: edit };
  return { ...weekEdits, sessions };
}

export function setWeekOverride(block: Block, index: number, km: number | null): Block {
  const { [String(index)]: _old, ...overrides } = block.overrides;
  if (km === null) return { ...block, overrides };
  return { ...block, overrides: { ...overrides, [String(index)]: Math.max(0, roundHalfUp(km)) } };
}

/** From the first toggle on, the block's lighter weeks follow its explicit list, not `cutbackEvery`. */
export function toggleCutbackWeek(block: Block, index: number, on: boolean): Block {
  const current = Array.from({ length: block.weeks }, (_, i) => i).filter((i) => isCutbackWeek(block, i));
  const listed = new Set(current);
  if (on) listed.add(index);
  else listed.delete(index);
  const { [String(index)]: _override, ...overrides } = block.overrides;
  return { ...block, overrides, cutbackWeeks: [...listed].sort((a, b) => a - b) };
}

function shiftedKeys(overrides: Record<string, number>, n: number): Record<string, number> {
  return Object.fromEntries(
    Object.entries(overrides)
      .map(([key, km]): [number, number] => [Number(key) - n, km])
      .filter(([i]) => i >= 0)
      .map(([i, km]) => [String(i), km]),
  );
}

export function moveBlockBoundary(block: Block, next: Block, n: number): [Block, Block] | null {
  const adjacent = next.startWeek === addWeeks(block.startWeek, block.weeks);
  if (block.lane !== next.lane || !adjacent || n === 0 || block.weeks + n < 1 || next.weeks - n < 1) return null;
  const moved: Block = {
    ...next,
    startWeek: addWeeks(next.startWeek, n),
    weeks: next.weeks - n,
    overrides: shiftedKeys(next.overrides, n),
  };
  if (next.cutbackWeeks) moved.cutbackWeeks = next.cutbackWeeks.map((i) => i - n).filter((i) => i >= 0);
  return [clampBlock({ ...block, weeks: block.weeks + n }), clampBlock(moved)];
}
