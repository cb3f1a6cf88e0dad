/**
 * The level of a plan (1 "Starter" to 5 "Elite-amateur") from its goal distance and peak weekly km, the
 * limits that follow from it, and the stage and phase in which a block trains.
 *
 * @example
 *   planLevel('marathon', 55) === 2
 *   longRunCapKm('half', 3, 330) === 21
 */
import { floorClean } from '../numbers/rounding';
import type { Block, FocusPhase, FocusStage, GoalDistance } from '../types';

export type PlanLevel = 1 | 2 | 3 | 4 | 5;

export const levelThresholds: Record<GoalDistance, number[]> = {
  marathon: [55, 70, 90, 110],
  half: [40, 55, 70, 90],
  '10k': [35, 50, 65, 85],
  '5k': [35, 50, 65, 85],
};

export const levelNames: Record<PlanLevel, string> = {
  1: 'Starter',
  2: 'Intermediate',
  3: 'Advanced',
  4: 'High',
  5: 'Elite-amateur',
};

export const runsPerWeekByLevel: Record<PlanLevel, number> = { 1: 4, 2: 5, 3: 6, 4: 6, 5: 6 };

export const marathonLongRunCapByLevel: Record<PlanLevel, number> = { 1: 28, 2: 32, 3: 34, 4: 35, 5: 38 };

export const longRunMinutesCap: Record<GoalDistance, number> = { '5k': 90, '10k': 100, half: 120, marathon: 180 };

export function planLevel(distance: GoalDistance, peakKm: number): PlanLevel {
  return (1 + levelThresholds[distance].filter((threshold) => peakKm >= threshold).length) as PlanLevel;
}

/** The longest long run in km: the distance's minute cap at easy pace, and for the marathon the level's cap. */
export function longRunCapKm(distance: GoalDistance, level: PlanLevel, easyPace: number): number {
  const byMinutes = (longRunMinutesCap[distance] * 60) / easyPace;
  return floorClean(distance === 'marathon' ? Math.min(byMinutes, marathonLongRunCapByLevel[level]) : byMinutes);
}

export function longRunMaxMinutes(block: Block | undefined): number {
  if (block?.focus) return longRunMinutesCap[block.focus.distance];
  return block?.kind === 'build' ? 180 : 150;
}

export function blockStage(block: Block): FocusStage {
  return block.focus?.stage ?? (block.kind === 'build' ? 'specific' : 'general');
}

export function blockPhase(block: Block): FocusPhase {
  if (block.focus?.phase) return block.focus.phase;
  if (block.kind === 'base') return 'base';
  if (block.kind === 'speed') return 'speed';
  if (block.kind === 'build' || blockStage(block) === 'specific') return 'specific';
  return 'threshold';
}
