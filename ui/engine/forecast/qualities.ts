/**
 * The five fitness qualities the season forecast follows, the weekly doses that develop or maintain
 * each, and the qualities that decide each goal distance.
 *
 * @example
 *   longRunDose.marathon.develop === 110
 */
import type { BlockKind, GoalDistance } from '../types';

export type Quality = 'vo2max' | 'speed' | 'threshold' | 'durability' | 'endurance';
export type DoseEffect = 'develop' | 'maintain' | 'fade';

export const qualities: readonly Quality[] = ['vo2max', 'speed', 'threshold', 'durability', 'endurance'];

export const qualityLabels: Readonly<Record<Quality, string>> = {
  vo2max: 'VO2max',
  speed: 'Speed & economy',
  threshold: 'Threshold',
  durability: 'Durability',
  endurance: 'Endurance',
};

export interface DoseLevels {
  develop: number;
  maintain: number;
}

/** Minutes per week, the longest run in minutes, and for endurance the ratio of weekly km to the block before. */
export const doseThresholds = {
  vo2max: { develop: 15, maintain: 5 },
  speed: { develop: 6, maintain: 2 },
  strength: { develop: 90, maintain: 45 },
  threshold: { develop: 25, maintain: 10, mixedDevelop: 35, mixedMinThreshold: 10 },
  durability: { develop: 110, maintain: 80 },
  endurance: { develop: 1.05, maintain: 0.85 },
} as const;

/** Longest-run minutes that develop and maintain durability for each goal distance. */
export const longRunDose: Readonly<Record<GoalDistance, DoseLevels>> = {
  '5k': { develop: 55, maintain: 40 },
  '10k': { develop: 60, maintain: 45 },
  half: { develop: 75, maintain: 55 },
  marathon: { develop: 110, maintain: 80 },
};

export const forecastKeyQualities: Readonly<Record<GoalDistance, readonly Quality[]>> = {
  '5k': ['vo2max', 'speed'],
  '10k': ['vo2max', 'threshold'],
  half: ['threshold', 'endurance'],
  marathon: ['threshold', 'endurance', 'durability'],
};

/** A change of projected marathon shape of this many points over a block settles the endurance effect. */
export const enduranceShapeStep = 2;

/** Block kinds that never count as holding volume. */
export const doseRestKinds: readonly BlockKind[] = ['recovery', 'returnToRun', 'offSeason'];
export const volumeHeldRatio = 0.85;

/** A quality other than endurance never falls further than this below its start. */
export const maxForecastDrop = 8;
