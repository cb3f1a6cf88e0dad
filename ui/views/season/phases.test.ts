import { describe, expect, it } from 'vitest';
import type { BlockKind } from '../../engine/types';
import { blockKindColor, phaseBands, phaseInkColor, raceAbbreviation, shortBlockName } from '../shared/phases';
import { formatDateNoYear } from '../shared/dayTexts';
import { formatDayMonth, shortSessionTitle, weekdayShort } from './seasonTexts';

describe('phase bands', () => {
  it('lists the bands in legend order', () => {
    expect(phaseBands.map((b) => b.label)).toEqual(['Recovery / off', 'Aerobic', 'Speed / build', 'Taper', 'Cycling']);
  });

  it.each<[BlockKind, string, string]>([
    ['recovery', 'var(--phase-easy)', 'var(--on-phase)'],
    ['returnToRun', 'var(--phase-easy)', 'var(--on-phase)'],
    ['maintenance', 'var(--phase-aerobic)', 'var(--on-phase)'],
    ['build', 'var(--phase-specific)', 'var(--on-phase)'],
    ['taper', 'var(--phase-taper)', 'var(--on-phase-taper)'],
    ['cyclingMaintenance', 'var(--phase-cycling)', 'var(--on-phase-cycling)'],
  ])('%s is drawn in %s with %s text', (kind, fill, ink) => {
    expect(blockKindColor(kind)).toBe(fill);
    expect(phaseInkColor(kind)).toBe(ink);
  });
});

describe('short labels', () => {
  it.each([
    ['Marathon · Base', 'Base'],
    ['Half marathon · Threshold', 'Threshold'],
    ['Half · Half-Marathon-SPECIFIC', 'Specific'],
    ['10K · 10K-specific', 'Specific'],
    ['5K · Speed', 'Speed'],
    ['Marathon base', 'Marathon base'],
    ['Ultra · Base', 'Ultra · Base'],
  ])('shortBlockName(%s) = %s', (name, short) => {
    expect(shortBlockName({ name })).toBe(short);
  });

  it.each([
    ['Berlin Marathon', 'Ber'],
    ['10K (local)', '10K'],
    ['  Éibar trail', 'Éib'],
    ['—', '—'],
    ['', ''],
  ])('raceAbbreviation(%s) = %s', (text, abbreviation) => {
    expect(raceAbbreviation(text)).toBe(abbreviation);
  });

  it.each([
    ['Intervals 5×1 km / 400 m @ I', 'Intervals 5×1 km'],
    ['Tempo run 8 km @ T', 'Tempo run 8 km'],
    ['Long run 28 km (last 8 km @ MP)', 'Long run 28 km'],
    ['Progression run 14 km (last 4 km: MP → T)', 'Progression run 14 km'],
    ['Easy run 8 km', 'Easy run 8 km'],
  ])('shortSessionTitle(%s) = %s', (title, short) => {
    expect(shortSessionTitle(title)).toBe(short);
  });

  it('writes dates without years and weekdays', () => {
    expect(formatDayMonth('2025-12-02')).toBe('2 Dec');
    expect(formatDateNoYear('2026-09-14')).toBe('14 Sept');
    expect(weekdayShort('2026-12-14')).toBe('Mon');
    expect(weekdayShort('2026-12-20')).toBe('Sun');
  });
});
