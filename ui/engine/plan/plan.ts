/**
 * The macro plan expanded from its records: which weeks a block covers, which are cutback weeks, the km of
 * each week, the block in force on a date and the commute of a week. Pure: every function returns new
 * values and never changes the plan it reads.
 *
 * @example
 *   blockWeeklyKm(makeBlock({ weeks: 8, startKm: 40, peakKm: 60, cutbackEvery: 4, cutbackFactor: 0.8 }))
 *     → [40, 43, 47, 37, 50, 53, 57, 60]
 */
import { addDays, addWeeks, mondayOf, mondaysBetween, weeksBetween } from '../dates/dates';
import { roundHalfUp } from '../numbers/rounding';
import type { Block, Commute, Lane, LaneWeek, Plan, Race } from '../types';

export const maxBlockWeeks = 104;
export const marathonM = 42_195;

// Blocks are never changed in place (an edit makes a new block), so what follows from one block alone is
// worked out once per block; a drag that changes one block then redoes only that block's weeks.
const endOf = new WeakMap<Block, string>();
const weeksOf = new WeakMap<Block, BlockWeek[]>();

export function isMarathonRace(race: Race): boolean {
  return race.distanceM !== null && race.distanceM >= 42_000;
}

/** The Sunday of the block's last week. */
export function blockEnd(block: Block): string {
  let end = endOf.get(block);
  if (end === undefined) {
    end = addDays(block.startWeek, block.weeks * 7 - 1);
    endOf.set(block, end);
  }
  return end;
}

export function isCutbackWeek(block: Block, weekIndex: number): boolean {
  if (block.cutbackWeeks) return block.cutbackWeeks.includes(weekIndex);
  const every = block.cutbackEvery;
  if (every === null || every <= 1) return false;
  return (weekIndex + 1) % every === 0 && weekIndex !== block.weeks - 1;
}

function overrideOf(block: Block, weekIndex: number): number | undefined {
  const key = String(weekIndex);
  return Object.hasOwn(block.overrides, key) ? block.overrides[key] : undefined;
}

/**
 * The planned km of every week. Ramp weeks climb evenly from `startKm` to `peakKm`; a cutback week
 * carries a fraction of the last ramp week and does not advance the ramp, so the last ramp week always
 * reaches the peak. An override replaces a week's km exactly, unrounded.
 */
export function blockWeeklyKm(block: Block): number[] {
  const weeks = Array.from({ length: block.weeks }, (_, i) => i);
  const rampWeeks = weeks.filter((i) => !isCutbackWeek(block, i)).length;
  let ramp = 0;
  let lastRampKm = block.startKm;
  return weeks.map((i) => {
    let km: number;
    if (isCutbackWeek(block, i)) {
      km = lastRampKm * block.cutbackFactor;
    } else {
      km = rampWeeks <= 1 ? block.startKm : block.startKm + ((block.peakKm - block.startKm) * ramp) / (rampWeeks - 1);
      ramp += 1;
      lastRampKm = km;
    }
    return overrideOf(block, i) ?? roundHalfUp(km);
  });
}

/** A copy without the overrides and cutback indexes that lie beyond a shortened block. */
export function clampBlock(block: Block): Block {
  const overrides = Object.fromEntries(Object.entries(block.overrides).filter(([key]) => Number(key) < block.weeks));
  const clamped: Block = { ...block, overrides };
  if (block.cutbackWeeks) clamped.cutbackWeeks = block.cutbackWeeks.filter((i) => i < block.weeks);
  return clamped;
}

export function commuteKmForWeek(commute: Commute, monday: string): number {
  return Object.hasOwn(commute.exceptions, monday) ? commute.exceptions[monday] : commute.kmPerWeek;
}

interface BlockWeek {
  monday: string;
  block: Block;
  weekIndex: number;
  km: number;
}

function blockWeeks(block: Block): BlockWeek[] {
  let weeks = weeksOf.get(block);
  if (!weeks) {
    weeks = blockWeeklyKm(block).map((km, weekIndex) => ({ monday: addWeeks(block.startWeek, weekIndex), block, weekIndex, km }));
    weeksOf.set(block, weeks);
  }
  return weeks;
}

/** One `LaneWeek` per Monday from the week of `from` up to `to`. */
export function laneWeeks(plan: Plan, lane: Lane, from: string, to: string): LaneWeek[] {
  return laneWeeksOn(plan, lane, mondaysBetween(from, to));
}

/**
 * One `LaneWeek` for each of the given consecutive Mondays; a later block in the list wins a shared Monday.
 * Each block is placed by its offset from the first Monday, so no week is looked up by its date: the
 * timeline lays a lane of five years again on every step of a drag.
 */
export function laneWeeksOn(plan: Plan, lane: Lane, mondays: readonly string[]): LaneWeek[] {
  const covering: (BlockWeek | undefined)[] = new Array(mondays.length);
  const first = mondays[0];
  for (const block of first === undefined ? [] : plan.blocks) {
    if (block.lane !== lane) continue;
    const offset = weeksBetween(first, block.startWeek);
    if (offset >= mondays.length || offset + block.weeks <= 0) continue;
    for (const week of blockWeeks(block)) {
      const index = offset + week.weekIndex;
      if (mondays[index] === week.monday) covering[index] = week;
    }
  }
  return mondays.map((weekStart, index) => {
    const mapped = covering[index];
    const baselineKm = lane === 'ride' ? commuteKmForWeek(plan.commute, weekStart) : 0;
    const blockKm = mapped?.km ?? 0;
    return {
      weekStart,
      lane,
      km: baselineKm + blockKm,
      blockKm,
      baselineKm,
      blockId: mapped?.block.id ?? null,
      kind: mapped?.block.kind ?? null,
      weekIndex: mapped?.weekIndex ?? null,
      overridden: mapped ? overrideOf(mapped.block, mapped.weekIndex) !== undefined : false,
    };
  });
}

function covers(block: Block, monday: string): boolean {
  return block.startWeek <= monday && blockEnd(block) >= monday;
}

/** The first block of the lane, in list order, that covers the date's week. */
export function blockAt(plan: Plan, lane: Lane, date: string): Block | undefined {
  const monday = mondayOf(date);
  return plan.blocks.find((block) => block.lane === lane && covers(block, monday));
}

/** The latest block end or race date, or null for a plan with neither. */
export function planEnd(plan: Plan): string | null {
  const ends = [...plan.blocks.map(blockEnd), ...plan.races.map((race) => race.date)];
  return ends.length === 0 ? null : ends.reduce((latest, date) => (date > latest ? date : latest));
}

/** The other blocks of the same lane whose span meets the block's. */
export function overlappingBlocks(plan: Plan, block: Block): Block[] {
  const end = blockEnd(block);
  return plan.blocks.filter(
    (other) =>
      other.id !== block.id && other.lane === block.lane && other.startWeek <= end && blockEnd(other) >= block.startWeek,
  );
}

const slotSearchWeeks = 260;

/** The first free span of the lane from the date's week on, at most `maxWeeks` long; null after five years. */
export function nextFreeSlot(
  plan: Plan,
  lane: Lane,
  date: string,
  maxWeeks: number,
): { startWeek: string; weeks: number } | null {
  const laneBlocks = plan.blocks.filter((block) => block.lane === lane);
  let monday = mondayOf(date);
  for (let step = 0; laneBlocks.some((block) => covers(block, monday)); step++) {
    if (step === slotSearchWeeks) return null;
    monday = addWeeks(monday, 1);
  }
  const later = laneBlocks.filter((block) => block.startWeek > monday).map((block) => block.startWeek);
  const gap = later.length === 0 ? Infinity : weeksBetween(monday, later.reduce((a, b) => (b < a ? b : a)));
  return { startWeek: monday, weeks: Math.max(1, Math.min(maxWeeks, gap)) };
}

/** A new record id: the prefix, "-", the time in base 36 and four random base-36 characters. */
export function newId(prefix: string): string {
  const random = Math.random().toString(36).slice(2, 6).padEnd(4, '0');
  return `${prefix}-${Date.now().toString(36)}${random}`;
}
