/**
 * The plan library: a whole plan for a goal race from a few answers. The weeks before the taper are
 * shared among the distance's phases, each phase becomes a run block with a race focus, the km ramp in
 * one straight line from the starting volume to the peak, and a taper ends in race week.
 *
 * Only the id makers read the clock; everything else is pure.
 *
 * @example
 *   generateLibraryPlan({ distance: 'marathon', weeks: 16, peakKm: 70, currentKm: 40, raceDate: '2026-04-12' })
 *     → six blocks from 22 Dec 2025, Marathon · Base to Marathon · Taper, band 3 "Advanced"
 */
import { isAbove } from '../checks/compare';
import { peakKmForMarathonTime } from '../checks/planTables';
import { addWeeks, mondayOf } from '../dates/dates';
import { allocatePhaseWeeks, libraryPhases, optionalPhaseDropOrder } from './planLibraryPhases';
import { type PlanLevel, levelNames, planLevel } from '../plan/planLevel';
import { clamp, roundHalfUp } from '../numbers/rounding';
import type { Block, BlockFocus, Emphasis, GoalDistance } from '../types';

export const goalDistanceM: Record<GoalDistance, number> = { '5k': 5_000, '10k': 10_000, half: 21_097.5, marathon: 42_195 };
export const goalDistanceLabels: Record<GoalDistance, string> = { '5k': '5K', '10k': '10K', half: 'Half marathon', marathon: 'Marathon' };

export const minPlanWeeks = 10;
export const maxPlanWeeks = 24;
/** A plan is built to at least this peak, whatever peak was asked for. */
export const minPlanPeakKm = 15;

/** Start and last week of a taper of 1, 2 or 3 weeks, as fractions of the peak. */
export const taperFactors: Record<number, [start: number, last: number]> = { 1: [0.6, 0.6], 2: [0.7, 0.45], 3: [0.8, 0.4] };

export function taperWeeks(distance: GoalDistance, weeks: number, peakKm: number): number {
  if (distance === 'marathon') return peakKm >= 90 && weeks >= 16 ? 3 : 2;
  if (distance === 'half') return weeks >= 14 ? 2 : 1;
  return 1;
}

export interface LibraryRequest {
  distance: GoalDistance;
  weeks: number;
  peakKm: number;
  currentKm?: number;
  /** The race day; its week is the plan's last. */
  raceDate: string;
  emphasis?: Emphasis;
  runsPerWeek?: number;
}

export interface LibraryPlan {
  /** The new blocks, taper last. */
  blocks: Block[];
  band: PlanLevel;
  bandName: string;
  startWeek: string;
  warnings: string[];
}

export type IdMaker = (prefix: string) => string;

function counterIdMaker(tag: string): IdMaker {
  let counter = 0;
  return (prefix) => `${prefix}-${tag}-${Date.now().toString(36)}-${(counter++).toString(36)}`;
}

/** Ids for generated plans; the counter keeps them unique even when the clock does not move. */
export function libraryIdMaker(): IdMaker {
  return counterIdMaker('lib');
}

/** Ids for the pieces and blocks of a plan placed into an existing plan. */
export function fitIdMaker(): IdMaker {
  return counterIdMaker('fit');
}

function planWarnings(request: LibraryRequest, weeks: number, peak: number, band: PlanLevel): string[] {
  const warnings: string[] = [];
  if (weeks !== request.weeks) warnings.push(`Plans run ${minPlanWeeks}–${maxPlanWeeks} weeks; using ${weeks}.`);
  const current = currentVolume(request);
  if (current !== undefined && isAbove(peak, current * (weeks <= 12 ? 1.5 : 1.8))) {
    warnings.push(
      `Peak ${roundHalfUp(peak)} km is ${roundHalfUp((peak / current - 1) * 100)} % above your current ${roundHalfUp(current)} km/week; ${weeks} weeks may be short for that jump (rule of thumb). Lower the peak or pick a longer plan.`,
    );
  }
  if (request.distance === 'marathon' && band === 1 && weeks < 14) {
    warnings.push(`A marathon at low volume needs time: 16+ weeks are safer than ${weeks}.`);
  }
  return warnings;
}

function phaseFocus(request: LibraryRequest, phase: BlockFocus['phase']): BlockFocus {
  const focus: BlockFocus = { distance: request.distance, stage: phase === 'specific' ? 'specific' : 'general', phase };
  if (request.emphasis && phase !== 'base') focus.emphasis = request.emphasis;
  if (request.runsPerWeek !== undefined) focus.runsPerWeek = request.runsPerWeek;
  return focus;
}

function currentVolume(request: LibraryRequest): number | undefined {
  return request.currentKm !== undefined && request.currentKm > 0 ? request.currentKm : undefined;
}

/** One block per phase with weeks, in plan order, on one straight ramp from the start km to the peak. */
function phaseBlocks(request: LibraryRequest, startWeek: string, buildWeeks: number, peak: number, makeId: IdMaker): Block[] {
  const phaseList = libraryPhases[request.distance];
  const allocation = allocatePhaseWeeks(phaseList, buildWeeks, optionalPhaseDropOrder[request.distance]);
  const startKm = Math.min(peak, Math.max(peak / 2, currentVolume(request) ?? 0.7 * peak));
  const rampKm = (week: number) => (buildWeeks <= 1 ? peak : startKm + ((peak - startKm) * week) / (buildWeeks - 1));
  let week = 0;
  return phaseList.flatMap((phase, i) => {
    const length = allocation[i];
    if (length < 1) return [];
    const first = week;
    week += length;
    return [
      {
        id: makeId('b'),
        lane: 'run',
        kind: phase.kind,
        name: `${goalDistanceLabels[request.distance]} · ${phase.name}`,
        startWeek: addWeeks(startWeek, first),
        weeks: length,
        startKm: roundHalfUp(rampKm(first)),
        peakKm: roundHalfUp(rampKm(first + length - 1)),
        cutbackEvery: length >= 4 ? 4 : length === 3 ? 3 : null,
        cutbackFactor: 0.8,
        overrides: {},
        focus: phaseFocus(request, phase.phase),
      },
    ];
  });
}

function taperBlock(distance: GoalDistance, startWeek: string, weeks: number, peak: number, id: string): Block {
  const [startFactor, lastFactor] = taperFactors[weeks];
  return {
    id,
    lane: 'run',
    kind: 'taper',
    name: `${goalDistanceLabels[distance]} · Taper`,
    startWeek,
    weeks,
    startKm: roundHalfUp(peak * startFactor),
    peakKm: roundHalfUp(peak * lastFactor),
    cutbackEvery: null,
    cutbackFactor: 1,
    overrides: {},
    focus: { distance, stage: 'specific', phase: 'specific' },
  };
}

export function generateLibraryPlan(request: LibraryRequest, makeId: IdMaker = libraryIdMaker()): LibraryPlan {
  const weeks = clamp(roundHalfUp(request.weeks), minPlanWeeks, maxPlanWeeks);
  const peak = Math.max(minPlanPeakKm, request.peakKm);
  const band = planLevel(request.distance, peak);
  const taper = taperWeeks(request.distance, weeks, peak);
  const startWeek = addWeeks(mondayOf(request.raceDate), -(weeks - 1));
  const blocks = phaseBlocks(request, startWeek, weeks - taper, peak, makeId);
  blocks.push(taperBlock(request.distance, addWeeks(startWeek, weeks - taper), taper, peak, makeId('b')));
  return { blocks, band, bandName: levelNames[band], startWeek, warnings: planWarnings(request, weeks, peak, band) };
}

export interface PeakSuggestion {
  km: number;
  reason: string;
}

const peakFactors: Record<GoalDistance, number> = { '5k': 0.6, '10k': 0.7, half: 0.8, marathon: 1 };

/** A peak km/week from the goal time (by its marathon equivalent) or the current volume, to the nearest 5. */
export function suggestPeakKm(distance: GoalDistance, currentKm?: number, goalTimeS?: number): PeakSuggestion {
  const current = currentKm !== undefined && currentKm > 0 ? currentKm : undefined;
  let km: number;
  let reason: string;
  if (goalTimeS !== undefined && goalTimeS > 0) {
    const marathonS = goalTimeS * (goalDistanceM.marathon / goalDistanceM[distance]) ** 1.06;
    km = peakKmForMarathonTime(marathonS) * peakFactors[distance];
    reason = 'typical peak for your goal time (rule of thumb)';
  } else if (current !== undefined) {
    [km, reason] = [1.3 * current, '30 % above your current volume'];
  } else {
    [km, reason] = [1.3 * 40, 'a moderate default'];
  }
  if (current !== undefined && isAbove(km, 1.6 * current)) {
    km = 1.6 * current;
    reason += `, capped at 60 % above your current ${roundHalfUp(current)} km/week`;
  } else if (current !== undefined && km < current) {
    [km, reason] = [current, 'your current volume'];
  }
  return { km: roundHalfUp(km / 5) * 5, reason };
}

/**
 * A suggestion's reason as it reads inside the brackets of a sentence: its own "(rule of thumb)" becomes
 * ", a rule of thumb", so no bracket opens inside another.
 */
export function reasonInBrackets(reason: string): string {
  return reason.replace(/\s*\(rule of thumb\)/, ', a rule of thumb');
}
