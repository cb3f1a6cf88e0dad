import { describe, expect, it } from 'vitest';
import type { BlockKind, Lane } from '../types';
import { blockCatalogue, blockFromCatalogue, findCatalogueBlock } from './blockCatalogue';

describe('findCatalogueBlock', () => {
  it('finds the three-week "Recovery" for run and recovery, never "Short recovery"', () => {
    expect(findCatalogueBlock('run', 'recovery')).toMatchObject({ id: 'run-recovery', name: 'Recovery', defaultWeeks: 3 });
  });

  it.each<[Lane, BlockKind[]]>([
    ['run', ['base', 'volume', 'build', 'speed', 'threshold', 'maintenance', 'recovery', 'returnToRun', 'taper', 'offSeason']],
    ['ride', ['cycling', 'cyclingMaintenance']],
  ])('has an entry of the %s lane for each of its kinds', (lane, kinds) => {
    for (const kind of kinds) expect(findCatalogueBlock(lane, kind)?.lane).toBe(lane);
  });

  it('has nothing for a kind of the other lane', () => {
    expect(findCatalogueBlock('ride', 'base')).toBeNull();
    expect(findCatalogueBlock('run', 'cycling')).toBeNull();
  });

  it('holds thirteen blocks with distinct ids, the short recovery reached by its id only', () => {
    expect(blockCatalogue).toHaveLength(13);
    expect(new Set(blockCatalogue.map((entry) => entry.id)).size).toBe(13);
    expect(blockCatalogue.find((entry) => entry.id === 'run-recovery-short')).toMatchObject({ defaultWeeks: 1, startKm: 30, peakKm: 40 });
  });
});

describe('blockFromCatalogue', () => {
  const build = findCatalogueBlock('run', 'build');

  it('makes a block of the entry’s settings from the given Monday', () => {
    expect(build && blockFromCatalogue(build, 'b-1', '2026-03-02')).toEqual({
      id: 'b-1', lane: 'run', kind: 'build', name: 'Marathon build', startWeek: '2026-03-02', weeks: 16,
      startKm: 70, peakKm: 100, cutbackEvery: 4, cutbackFactor: 0.8, overrides: {},
    });
  });

  it('lays the extra fields over the entry’s', () => {
    expect(build && blockFromCatalogue(build, 'b-1', '2026-03-02', { weeks: 6 }).weeks).toBe(6);
  });
});
