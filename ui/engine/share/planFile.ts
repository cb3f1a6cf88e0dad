/**
 * The plan file a coach and an athlete exchange: a window of training blocks with its races and race
 * goals. Built from a window of the sender's plan or from parts (a library plan), and written as JSON
 * indented by two spaces with its keys in a fixed order.
 *
 * @example
 *   shareFileText(buildPlanFile(plan, '2026-03-04', '2026-05-31', { exportedAt: '2026-03-01', title: 'Spring' }))
 */
import { addWeeks, mondayOf, weeksBetween } from '../dates/dates';
import { blockWeeklyKm } from '../plan/plan';
import type { Block, Goal, Plan, Race } from '../types';

export const planFileKind = 'paceloom-plan';
export const planFileVersion = 1;

export interface PlanFile {
  kind: typeof planFileKind;
  version: number;
  exportedAt: string;
  /** The sender's name; left out when empty. */
  from?: string;
  title: string;
  startWeek: string;
  endWeek?: string;
  blocks: Block[];
  races: Race[];
  goals: Goal[];
}

export interface PlanFileMeta {
  exportedAt: string;
  from?: string;
  title: string;
}

/** The Monday of the block's last week. */
export function lastWeekOf(block: Block): string {
  return addWeeks(block.startWeek, block.weeks - 1);
}

const later = (a: string, b: string) => (a > b ? a : b);
const earlier = (a: string, b: string) => (a < b ? a : b);

/**
 * The block cut to the weeks from `first` to `last` (Mondays); the block itself when it lies wholly
 * inside, null when wholly outside. A cut block fixes every kept week to the km it planned before.
 */
export function clipBlock(block: Block, first: string, last: string): Block | null {
  const start = later(block.startWeek, first);
  const end = earlier(lastWeekOf(block), last);
  if (start > end) return null;
  if (start === block.startWeek && end === lastWeekOf(block)) return block;
  const kmByWeek = blockWeeklyKm(block);
  const offset = weeksBetween(block.startWeek, start);
  const weeks = weeksBetween(start, end) + 1;
  const kept = kmByWeek.slice(offset, offset + weeks);
  const cut: Block = {
    ...block,
    startWeek: start,
    weeks,
    startKm: kept[0],
    peakKm: Math.max(...kept),
    cutbackEvery: null,
    overrides: Object.fromEntries(kept.map((km, i) => [String(i), km])),
  };
  // The store refuses lighter weeks outside a block, so the list follows the new start.
  if (block.cutbackWeeks) cut.cutbackWeeks = block.cutbackWeeks.map((i) => i - offset).filter((i) => i >= 0 && i < weeks);
  return cut;
}

function header(meta: PlanFileMeta): Pick<PlanFile, 'kind' | 'version' | 'exportedAt' | 'from' | 'title'> {
  return {
    kind: planFileKind,
    version: planFileVersion,
    exportedAt: meta.exportedAt,
    ...(meta.from ? { from: meta.from } : {}),
    title: meta.title,
  };
}

export function buildPlanFile(plan: Plan, fromDate: string, toDate: string, meta: PlanFileMeta): PlanFile {
  const first = mondayOf(fromDate);
  const last = mondayOf(toDate);
  const blocks = plan.blocks.map((block) => clipBlock(block, first, last)).filter((block): block is Block => block !== null);
  // A race on the Monday after the last week still belongs to the block that leads up to it.
  const races = plan.races.filter((race) => race.date >= first && race.date <= addWeeks(last, 1));
  const raceIds = new Set(races.map((race) => race.id));
  const goals = plan.goals.filter((goal) => goal.kind === 'race' && raceIds.has(goal.raceId));
  return { ...header(meta), startWeek: first, endWeek: last, blocks, races, goals };
}

export function planFileEndWeek(file: PlanFile): string {
  if (file.endWeek) return mondayOf(file.endWeek);
  const ends = [...file.blocks.map(lastWeekOf), ...file.races.map((race) => mondayOf(race.date)), mondayOf(file.startWeek)];
  return ends.reduce(later);
}

export function planFileFromParts(blocks: Block[], races: Race[], goals: Goal[], meta: PlanFileMeta): PlanFile {
  const starts = [...blocks.map((block) => block.startWeek), ...races.map((race) => mondayOf(race.date))];
  const startWeek = starts.length === 0 ? mondayOf(meta.exportedAt) : starts.reduce(earlier);
  const file: PlanFile = { ...header(meta), startWeek, blocks, races, goals };
  return { ...file, endWeek: planFileEndWeek(file) };
}

/** The text of a share file: JSON indented by two spaces, absent optional keys left out. */
export function shareFileText(file: object): string {
  return JSON.stringify(file, null, 2);
}
