/**
 * The phase bands that colour blocks on the Season chart and the Macro plan's timeline, and the short
 * labels both surfaces draw on narrow bands.
 */
import type { DoseEffect } from '../../engine/forecast/qualities';
import type { Block, BlockKind } from '../../engine/types';

export type PhaseBandId = 'easy' | 'aerobic' | 'specific' | 'taper' | 'cycling';

export interface PhaseBand {
  id: PhaseBandId;
  label: string;
  color: string;
}

/** In legend order. */
export const phaseBands: readonly PhaseBand[] = [
  { id: 'easy', label: 'Recovery / off', color: 'var(--phase-easy)' },
  { id: 'aerobic', label: 'Aerobic', color: 'var(--phase-aerobic)' },
  { id: 'specific', label: 'Speed / build', color: 'var(--phase-specific)' },
  { id: 'taper', label: 'Taper', color: 'var(--phase-taper)' },
  { id: 'cycling', label: 'Cycling', color: 'var(--phase-cycling)' },
];

export const blockKindPhase: Readonly<Record<BlockKind, PhaseBandId>> = {
  recovery: 'easy',
  offSeason: 'easy',
  returnToRun: 'easy',
  base: 'aerobic',
  volume: 'aerobic',
  maintenance: 'aerobic',
  speed: 'specific',
  threshold: 'specific',
  build: 'specific',
  taper: 'taper',
  cycling: 'cycling',
  cyclingMaintenance: 'cycling',
};

const bandColors = new Map(phaseBands.map((band) => [band.id, band.color]));

export function blockKindColor(kind: BlockKind): string {
  return bandColors.get(blockKindPhase[kind]) ?? 'var(--context)';
}

/** The text colour that stays readable on the kind's band. */
export function phaseInkColor(kind: BlockKind): string {
  const band = blockKindPhase[kind];
  if (band === 'taper') return 'var(--on-phase-taper)';
  if (band === 'cycling') return 'var(--on-phase-cycling)';
  return 'var(--on-phase)';
}

const distancePrefix = /^(?:5K|10K|Half marathon|Half|Marathon) · /;

/** "Marathon · Base" → "Base"; "Half · Marathon-specific" → "Specific". */
export function shortBlockName(block: Pick<Block, 'name'>): string {
  const prefix = distancePrefix.exec(block.name);
  if (!prefix) return block.name;
  const rest = block.name.slice(prefix[0].length);
  return /-specific$/i.test(rest) ? 'Specific' : rest;
}

/** "Berlin Marathon" → "Ber"; "10K (local)" → "10K". */
export function raceAbbreviation(text: string): string {
  const word = /[A-Za-zÀ-ÿ0-9]+/.exec(text);
  return (word ? word[0] : text).slice(0, 3);
}

export const effectArrows: Readonly<Record<DoseEffect, string>> = { develop: '↑', maintain: '=', fade: '↓' };

export const effectWords: Readonly<Record<DoseEffect, string>> = {
  develop: 'develops',
  maintain: 'maintains',
  fade: 'lets it fade',
};
