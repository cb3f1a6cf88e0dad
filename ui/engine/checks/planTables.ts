/**
 * The fixed values of the plan checks: which block kinds are rest or build blocks, the volume caps of
 * easy blocks, the ramp and cutback limits, and the typical marathon peak for a target time.
 *
 * @example
 *   peakKmForMarathonTime(10_800) === 90; typicalBlockKind(makeBlock({ startKm: 40, peakKm: 60 })) === 'volume'
 */
import type { Block, BlockKind } from '../types';
import { isAbove } from './compare';

/** Kinds whose weeks expect no progress. */
export const restBlockKinds: readonly BlockKind[] = ['recovery', 'taper', 'offSeason', 'returnToRun'];

/** The most km per week an easy block is meant for. */
export const restBlockKmCaps = { offSeason: 40, recovery: 60, returnToRun: 40 } as const;
export type CappedBlockKind = keyof typeof restBlockKmCaps;

/** A week may plan up to 10 % over the biggest of the up to 3 weeks before it in its block. */
export const blockRampLimit = 0.1;

/** The weeks a building block needs before a cutback week is expected or added. */
export const cutbackMinWeeks = 6;

export const buildBlockKinds: readonly BlockKind[] = ['base', 'volume', 'build', 'speed', 'threshold'];

export const keyLongRunKm = 32;
export const minKeyLongRuns = 2;

export const easyBlockKindLabels = {
  volume: 'Aerobic volume',
  base: 'Aerobic base',
  maintenance: 'Run maintenance',
  offSeason: 'Off-season',
  recovery: 'Recovery',
  returnToRun: 'Return to run',
} as const;

const marathonPeaks: [upToS: number, km: number][] = [
  [9_900, 110],
  [10_200, 100],
  [10_800, 90],
  [11_400, 80],
  [12_000, 70],
  [13_200, 60],
];

/** The typical peak km/week of runners aiming at a marathon time: the first row the time does not exceed. */
export function peakKmForMarathonTime(targetS: number): number {
  return marathonPeaks.find(([upToS]) => targetS <= upToS)?.[1] ?? 50;
}

/** The easy kind a block's volume suggests when its own kind does not fit it. */
export function typicalBlockKind(block: Block): 'volume' | 'base' | 'maintenance' {
  if (!isAbove(block.peakKm, 1.05 * block.startKm)) return 'maintenance';
  return block.peakKm >= 55 ? 'volume' : 'base';
}
