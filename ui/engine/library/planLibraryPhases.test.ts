import { describe, expect, it } from 'vitest';
import { allocatePhaseWeeks, libraryPhases, optionalPhaseDropOrder } from './planLibraryPhases';
import type { GoalDistance } from '../types';

describe('phase weeks', () => {
  it.each<[GoalDistance, number, number[]]>([
    // Floors 2, 2, 2, 3, 3; spare weeks to specific and threshold; base lifted to 3 from threshold.
    ['marathon', 14, [3, 2, 2, 3, 4]],
    // Speed dropped first, then hills.
    ['marathon', 8, [3, 0, 0, 2, 3]],
    // No phase has weeks to spare: base stays under its minimum.
    ['marathon', 7, [2, 0, 0, 2, 3]],
    // Hills dropped first for the short distances.
    ['5k', 9, [2, 0, 2, 2, 3]],
    ['10k', 7, [2, 0, 0, 2, 3]],
    ['5k', 23, [5, 3, 4, 5, 6]],
    ['half', 22, [4, 3, 3, 6, 6]],
  ])('%s over %i weeks', (distance, weeks, expected) => {
    const allocation = allocatePhaseWeeks(libraryPhases[distance], weeks, optionalPhaseDropOrder[distance]);
    expect(allocation).toEqual(expected);
    expect(allocation.reduce((a, b) => a + b, 0)).toBe(weeks);
  });
});
