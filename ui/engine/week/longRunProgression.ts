/**
 * The long-run progression of a marathon build: the peak long run is reached in a few late weeks, and the
 * weeks before them climb towards it by at most 9 % over the longest of the previous four weeks. Where the
 * progression asks for more than the template's share of the week, its km override that share.
 *
 * @example
 *   plannedLongRunKm(plan, block, 5, { vdot: 50 }) → 30.5 (or null where the template share applies)
 */
import { addWeeks } from '../dates/dates';
import { paceMid, trainingPaces } from '../paces/paces';
import { blockWeeklyKm, isCutbackWeek } from '../plan/plan';
import { type PlanLevel, longRunCapKm, planLevel } from '../plan/planLevel';
import { floorClean } from '../numbers/rounding';
import type { Block, BlockKind, Plan } from '../types';
import { blockTemplate, weekTemplates } from './weekTemplates';

/** A long run takes at most this share of its week. */
export const longRunShareCap = 0.4;
const peakLongRunKm = 32;
const growthLimit = 1.09;
const backfillPasses = 60;
const epsilon = 1e-9;

/** How many weeks of a marathon build reach the peak long run, by plan level. */
export const longRunPeakCountByLevel: Record<PlanLevel, number> = { 1: 2, 2: 3, 3: 3, 4: 4, 5: 4 };

export interface ProgressionWeek {
  km: number;
  capKm: number;
  cutback: boolean;
  longShare: number;
}

interface WeekLimits {
  base: number;
  allowed: number;
  peak: number;
}

function limitsOf(week: ProgressionWeek): WeekLimits {
  return {
    base: Math.min(week.km * week.longShare, week.capKm),
    allowed: Math.min(week.capKm, week.km * longRunShareCap),
    peak: Math.min(peakLongRunKm, week.capKm),
  };
}

// Late weeks first, never week 0, never two neighbouring weeks.
function peakWeeks(weeks: ProgressionWeek[], limits: WeekLimits[], peakCount: number): number[] {
  const taken: number[] = [];
  for (let i = weeks.length - 1; i >= 1 && taken.length < peakCount; i--) {
    const unfit = weeks[i].cutback || weeks[i].longShare <= 0 || limits[i].allowed < limits[i].peak;
    if (!unfit && !taken.some((j) => Math.abs(j - i) <= 1)) taken.push(i);
  }
  return taken;
}

// The nearest earlier non-cutback week within four weeks; the fourth week back is taken even in a cutback.
function rampWeek(weeks: ProgressionWeek[], h: number): number {
  const lowest = Math.max(0, h - 4);
  for (let j = h - 1; j > lowest; j--) if (!weeks[j].cutback) return j;
  return lowest;
}

function backfillPass(weeks: ProgressionWeek[], limits: WeekLimits[], planned: number[]): boolean {
  let raised = false;
  for (let h = weeks.length - 1; h >= 1; h--) {
    if (planned[h] <= limits[h].base) continue;
    const target = planned[h] / growthLimit;
    if (planned.slice(Math.max(0, h - 4), h).some((km) => km >= target - epsilon)) continue;
    const j = rampWeek(weeks, h);
    const value = Math.min(target, limits[j].allowed);
    if (value > planned[j] + epsilon) {
      planned[j] = value;
      raised = true;
    }
  }
  return raised;
}

function forwardLimit(limits: WeekLimits[], planned: number[]): void {
  for (let i = 1; i < planned.length; i++) {
    if (planned[i] <= limits[i].base) continue;
    const longestBefore = Math.max(...planned.slice(Math.max(0, i - 4), i));
    const limit = floorClean(longestBefore * growthLimit * 2) / 2;
    planned[i] = Math.max(limits[i].base, Math.min(planned[i], limit));
  }
}

/** Per week the long-run km that overrides the template share, or null where the share applies. */
export function longRunProgression(weeks: ProgressionWeek[], peakCount: number): (number | null)[] {
  const limits = weeks.map(limitsOf);
  const planned = limits.map((limit) => limit.base);
  for (const i of peakWeeks(weeks, limits, peakCount)) planned[i] = Math.max(planned[i], limits[i].peak);
  for (let pass = 0; pass < backfillPasses && backfillPass(weeks, limits, planned); pass++);
  forwardLimit(limits, planned);
  return planned.map((km, i) => (km > limits[i].base + 0.25 ? Math.ceil(km * 2 - epsilon) / 2 : null));
}

const outsideBuild: BlockKind[] = ['taper', 'recovery', 'offSeason', 'returnToRun'];

function countsForBuild(block: Block): boolean {
  return block.lane === 'run' && block.focus?.distance === 'marathon' && !outsideBuild.includes(block.kind);
}

const follows = (earlier: Block, later: Block) => addWeeks(earlier.startWeek, earlier.weeks) === later.startWeek;

/** The chain of back-to-back marathon blocks around the block; empty when the block is not one. */
export function marathonBuildBlocks(plan: Plan, block: Block): Block[] {
  if (!countsForBuild(block)) return [];
  const counting = plan.blocks.filter(countsForBuild).sort((a, b) => (a.startWeek < b.startWeek ? -1 : a.startWeek > b.startWeek ? 1 : 0));
  const at = counting.findIndex((b) => b.id === block.id);
  if (at < 0) return [block];
  let first = at;
  while (first > 0 && follows(counting[first - 1], counting[first])) first--;
  let last = at;
  while (last < counting.length - 1 && follows(counting[last], counting[last + 1])) last++;
  return counting.slice(first, last + 1);
}

function longShareOf(block: Block): number {
  return blockTemplate(block, weekTemplates[block.kind]).find((slot) => slot.type === 'long')?.share ?? 0;
}

function progressionWeeks(block: Block, easyPace: number): ProgressionWeek[] {
  const capKm = longRunCapKm('marathon', planLevel('marathon', block.peakKm), easyPace);
  const longShare = longShareOf(block);
  return blockWeeklyKm(block).map((km, i) => ({ km, capKm, cutback: isCutbackWeek(block, i), longShare }));
}

/** The progression's long-run km for a week of a marathon build, or null where the template share applies. */
export function plannedLongRunKm(plan: Plan, block: Block, weekIndex: number, context: { vdot: number }): number | null {
  const chain = marathonBuildBlocks(plan, block);
  if (chain.length === 0) return null;
  const easyPace = paceMid(trainingPaces(context.vdot).E);
  const weeks = chain.flatMap((b) => progressionWeeks(b, easyPace));
  const highestPeak = Math.max(...chain.map((b) => b.peakKm));
  const progression = longRunProgression(weeks, longRunPeakCountByLevel[planLevel('marathon', highestPeak)]);
  const offset = chain.slice(0, chain.findIndex((b) => b.id === block.id)).reduce((sum, b) => sum + b.weeks, 0);
  return progression[offset + weekIndex] ?? null;
}

/** The longest marathon long run the Macro plan view offers: 32 km or 180 minutes at easy pace, to 0.5 km. */
export function marathonLongRunCapKm(easyPace: number): number {
  return floorClean(Math.min(peakLongRunKm, (180 * 60) / easyPace) * 2) / 2;
}
