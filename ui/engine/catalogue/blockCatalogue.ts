/**
 * The thirteen typical training blocks, eleven for the run lane and two for the ride lane: every block
 * kind's display name, description, default length and the volume and cutback settings a new block of
 * that kind starts with. The order is the order of the block library's buttons.
 *
 * @example
 *   findCatalogueBlock('run', 'recovery')?.name === 'Recovery' // never "Short recovery"
 *   blockFromCatalogue(entry, 'b-1', '2026-03-02', { weeks: 6 }).weeks === 6
 */
import type { Block, BlockKind, Lane } from '../types';

export interface CatalogueBlock {
  id: string;
  lane: Lane;
  kind: BlockKind;
  name: string;
  description: string;
  defaultWeeks: number;
  /** Km per week at the start and at the peak; on the ride lane, riding km on top of the commute. */
  startKm: number;
  peakKm: number;
  cutbackEvery: number | null;
  /** The cutback week's share of the ramp's volume; 1 without cutbacks. */
  cutbackFactor: number;
}

export const blockCatalogue: readonly CatalogueBlock[] = [
  {
    id: 'run-recovery', lane: 'run', kind: 'recovery', name: 'Recovery',
    description: 'Easy running only after a marathon; volume rebuilds gradually over 2–4 weeks.',
    defaultWeeks: 3, startKm: 20, peakKm: 40, cutbackEvery: null, cutbackFactor: 1,
  },
  {
    id: 'run-recovery-short', lane: 'run', kind: 'recovery', name: 'Short recovery',
    description: 'After a 5K–half marathon: about a week (two after a half) of easy running before training resumes.',
    defaultWeeks: 1, startKm: 30, peakKm: 40, cutbackEvery: null, cutbackFactor: 1,
  },
  {
    id: 'run-return', lane: 'run', kind: 'returnToRun', name: 'Return to run',
    description: 'After an injury or a long break: short easy runs, frequency before duration, no quality until 3+ weeks pain-free. Not medical advice.',
    defaultWeeks: 4, startKm: 15, peakKm: 35, cutbackEvery: null, cutbackFactor: 1,
  },
  {
    id: 'run-base', lane: 'run', kind: 'base', name: 'Aerobic base',
    description: 'Mostly easy running plus strides; rebuilds frequency and volume.',
    defaultWeeks: 9, startKm: 45, peakKm: 65, cutbackEvery: 4, cutbackFactor: 0.8,
  },
  {
    id: 'run-volume', lane: 'run', kind: 'volume', name: 'Aerobic volume',
    description: 'Higher easy volume and longer long runs; raises the endurance ceiling before a build.',
    defaultWeeks: 12, startKm: 60, peakKm: 80, cutbackEvery: 4, cutbackFactor: 0.8,
  },
  {
    id: 'run-maintenance', lane: 'run', kind: 'maintenance', name: 'Run maintenance',
    description: 'Hold running fitness while another sport has priority.',
    defaultWeeks: 8, startKm: 45, peakKm: 50, cutbackEvery: null, cutbackFactor: 1,
  },
  {
    id: 'run-speed', lane: 'run', kind: 'speed', name: 'Speed / VO2max',
    description: 'Repetitions and intervals at mile–5K pace on moderate volume; good after a marathon season or when speed is the limiter.',
    defaultWeeks: 8, startKm: 50, peakKm: 60, cutbackEvery: 3, cutbackFactor: 0.8,
  },
  {
    id: 'run-threshold', lane: 'run', kind: 'threshold', name: 'Threshold',
    description: 'Two controlled threshold sessions a week plus a long run (Norwegian-style, sub-threshold for amateurs); raises the pace you can hold for an hour.',
    defaultWeeks: 8, startKm: 55, peakKm: 70, cutbackEvery: 4, cutbackFactor: 0.8,
  },
  {
    id: 'run-build', lane: 'run', kind: 'build', name: 'Marathon build',
    description: 'Marathon-specific build: long runs, marathon-pace work, peak volume.',
    defaultWeeks: 16, startKm: 70, peakKm: 100, cutbackEvery: 4, cutbackFactor: 0.8,
  },
  {
    // The peak lies below the start: a taper's volume falls over the block.
    id: 'run-taper', lane: 'run', kind: 'taper', name: 'Taper',
    description: 'Volume drops, intensity stays; ends on race day.',
    defaultWeeks: 2, startKm: 70, peakKm: 45, cutbackEvery: null, cutbackFactor: 1,
  },
  {
    id: 'run-off', lane: 'run', kind: 'offSeason', name: 'Off-season',
    description: 'Unstructured, low-volume running; a planned mental break.',
    defaultWeeks: 3, startKm: 25, peakKm: 25, cutbackEvery: null, cutbackFactor: 1,
  },
  {
    id: 'ride-block', lane: 'ride', kind: 'cycling', name: 'Cycling block',
    description: 'Longer rides on top of the commute, building towards a sportive.',
    defaultWeeks: 12, startKm: 80, peakKm: 220, cutbackEvery: 4, cutbackFactor: 0.7,
  },
  {
    id: 'ride-maintenance', lane: 'ride', kind: 'cyclingMaintenance', name: 'Cycling maintenance',
    description: 'One weekend ride on top of the commute.',
    defaultWeeks: 8, startKm: 60, peakKm: 60, cutbackEvery: null, cutbackFactor: 1,
  },
];

/** Kinds whose volume always comes from the catalogue, never from the athlete's recent volume. */
export const easyBlockKinds: readonly BlockKind[] = ['recovery', 'returnToRun', 'offSeason'];

/** The first entry of the lane and kind: the three-week "Recovery", never "Short recovery". */
export function findCatalogueBlock(lane: Lane, kind: BlockKind): CatalogueBlock | null {
  return blockCatalogue.find((entry) => entry.lane === lane && entry.kind === kind) ?? null;
}

/** A new block of the entry's kind and settings from the given Monday; `extra` is laid over them. */
export function blockFromCatalogue(entry: CatalogueBlock, id: string, startWeek: string, extra: Partial<Block> = {}): Block {
  return {
    id,
    lane: entry.lane,
    kind: entry.kind,
    name: entry.name,
    startWeek,
    weeks: entry.defaultWeeks,
    startKm: entry.startKm,
    peakKm: entry.peakKm,
    cutbackEvery: entry.cutbackEvery,
    cutbackFactor: entry.cutbackFactor,
    overrides: {},
    ...extra,
  };
}
