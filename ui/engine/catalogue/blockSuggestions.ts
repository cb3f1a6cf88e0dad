/**
 * Settings for a block of a given kind: the catalogue's length and cutbacks, with volumes that start
 * where the athlete is (the previous block's last week, else the recent weekly km) and climb by the
 * catalogue's own ratio. Re-fitting a block to a new kind also keeps its peak from climbing far above
 * where the next block starts.
 *
 * @example
 *   suggestBlockSettings('run', 'base', { prevKm: 52 }) → { startKm: 50, peakKm: 75, basis: 'previous block', ... }
 */
import { daysBetween } from '../dates/dates';
import { roundHalfUp } from '../numbers/rounding';
import { blockEnd, blockWeeklyKm } from '../plan/plan';
import type { Block, BlockKind, Lane, Plan } from '../types';
import { easyBlockKinds, findCatalogueBlock } from './blockCatalogue';

export type SuggestionBasis = 'previous block' | 'recent weeks' | 'template';

export interface BlockSuggestion {
  weeks: number;
  cutbackEvery: number | null;
  cutbackFactor: number;
  startKm: number;
  peakKm: number;
  basis: SuggestionBasis;
}

export interface BlockVolumes {
  /** The planned km of the previous block's last week. */
  prevKm?: number | null;
  /** The athlete's recent running km per week. */
  recentKm?: number | null;
}

/** At most two empty weeks between two blocks for one to follow on from the other. */
const adjacentBlockMaxDays = 21;
const nextBlockHeadroom = 1.1;
/** Kinds whose peak may sit above the next block's start: their volume falls, or starts from rest. */
const uncappedKinds: readonly BlockKind[] = ['taper', 'recovery', 'offSeason', 'returnToRun'];

const nearestFive = (km: number) => roundHalfUp(km / 5) * 5;

function baseVolume({ prevKm, recentKm }: BlockVolumes): { km: number; basis: SuggestionBasis } | null {
  if (prevKm != null && prevKm > 0) return { km: prevKm, basis: 'previous block' };
  if (recentKm != null && recentKm > 0) return { km: recentKm, basis: 'recent weeks' };
  return null;
}

export function suggestBlockSettings(lane: Lane, kind: BlockKind, volumes: BlockVolumes = {}): BlockSuggestion | null {
  const entry = findCatalogueBlock(lane, kind);
  if (!entry) return null;
  const fixed = { weeks: entry.defaultWeeks, cutbackEvery: entry.cutbackEvery, cutbackFactor: entry.cutbackFactor };
  const base = baseVolume(volumes);
  if (!base || easyBlockKinds.includes(kind) || lane === 'ride') {
    return { ...fixed, startKm: entry.startKm, peakKm: entry.peakKm, basis: 'template' };
  }
  const ratio = entry.peakKm / entry.startKm;
  return { ...fixed, startKm: nearestFive(base.km), peakKm: nearestFive(base.km * ratio), basis: base.basis };
}

const otherBlocksOfLane = (plan: Plan, block: Block) => plan.blocks.filter((other) => other.lane === block.lane && other.id !== block.id);

/** The same lane's block that ends before this one starts, at most 21 days before; the latest-ending. */
export function previousBlock(plan: Plan, block: Block): Block | null {
  let previous: Block | null = null;
  for (const other of otherBlocksOfLane(plan, block)) {
    const end = blockEnd(other);
    if (end >= block.startWeek || daysBetween(end, block.startWeek) > adjacentBlockMaxDays) continue;
    if (!previous || end > blockEnd(previous)) previous = other;
  }
  return previous;
}

/** The same lane's block that starts after this one ends, at most 21 days after; the earliest-starting. */
export function nextBlock(plan: Plan, block: Block): Block | null {
  const end = blockEnd(block);
  let next: Block | null = null;
  for (const other of otherBlocksOfLane(plan, block)) {
    if (other.startWeek <= end || daysBetween(end, other.startWeek) > adjacentBlockMaxDays) continue;
    if (!next || other.startWeek < next.startWeek) next = other;
  }
  return next;
}

/**
 * The block re-fitted to a new kind over the same weeks: the catalogue's name, volumes and cutbacks
 * (its own where the catalogue has no entry), its overrides, focus and runs per week cleared.
 */
export function changeBlockKind(plan: Plan, block: Block, kind: BlockKind, recentKm: number | null): Block {
  const previous = previousBlock(plan, block);
  const next = nextBlock(plan, block);
  const suggestion = suggestBlockSettings(block.lane, kind, { prevKm: previous ? (blockWeeklyKm(previous).at(-1) ?? null) : null, recentKm });
  const startKm = suggestion?.startKm ?? block.startKm;
  let peakKm = suggestion?.peakKm ?? block.peakKm;
  if (next && !uncappedKinds.includes(kind)) {
    peakKm = Math.min(peakKm, Math.max(startKm, nearestFive(next.startKm * nextBlockHeadroom)));
  }
  const { focus: _focus, runsPerWeek: _runsPerWeek, ...kept } = block;
  return {
    ...kept,
    kind,
    name: findCatalogueBlock(block.lane, kind)?.name ?? block.name,
    startKm,
    peakKm,
    cutbackEvery: suggestion ? suggestion.cutbackEvery : block.cutbackEvery,
    cutbackFactor: suggestion?.cutbackFactor ?? block.cutbackFactor,
    overrides: {},
  };
}
