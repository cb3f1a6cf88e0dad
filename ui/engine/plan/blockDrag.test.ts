import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan } from './fixtures';
import type { Block } from '../types';
import { blockFreeRange, carriedWeekEdits, dragBlockEdit, dragChangedBlock, dragDeltaWeeks, placementShift, shiftOverrides } from './blockDrag';

// The dragged block: 8 weeks from Monday 2 Mar 2026.
const block = makeBlock({ id: 'b', startWeek: '2026-03-02', weeks: 8 });
const other = (id: string, startWeek: string, weeks: number, lane: Block['lane'] = 'run') =>
  makeBlock({ id, startWeek, weeks, lane });

describe('blockFreeRange', () => {
  it.each([
    ['no other block', [], -Infinity, Infinity],
    ['a neighbour that ends exactly at the start', [other('p', '2026-02-02', 4)], 0, Infinity],
    ['a neighbour ending two weeks before', [other('p', '2026-01-26', 3)], -2, Infinity],
    ['the next block 10 weeks after the start', [other('n', '2026-05-11', 6)], -Infinity, 10],
    ['the next block right at the end', [other('n', '2026-04-27', 2)], -Infinity, 8],
    ['the nearest of several on each side', [other('p1', '2025-12-01', 4), other('p2', '2026-02-09', 2), other('n1', '2026-06-01', 2), other('n2', '2026-05-04', 1)], -1, 9],
    ['an overlapping block counts for neither bound', [other('o', '2026-03-23', 10)], -Infinity, Infinity],
    ['a block of the other lane', [other('r', '2026-02-02', 4, 'ride')], -Infinity, Infinity],
  ])('%s', (_name, blocks, lo, hi) => {
    expect(blockFreeRange(makePlan({ blocks: [block, ...blocks] }), block)).toEqual({ lo, hi });
  });
});

describe('dragBlockEdit', () => {
  const lonely = makePlan({ blocks: [block] });
  const hemmed = makePlan({ blocks: [other('p', '2026-02-02', 4), block, other('n', '2026-05-11', 6)] });

  it.each([
    // name, plan, mode, delta, startWeek, weeks
    ['move one week later', lonely, 'move', 1, '2026-03-09', 8],
    ['move three weeks earlier', lonely, 'move', -3, '2026-02-09', 8],
    ['move earlier against a neighbour ending at the start', hemmed, 'move', -3, '2026-03-02', 8],
    ['move later up to the next block (10 − 8 = 2 weeks)', hemmed, 'move', 5, '2026-03-16', 8],
    ['left edge 3 weeks right', lonely, 'left', 3, '2026-03-23', 5],
    ['left edge past the end leaves one week', lonely, 'left', 20, '2026-04-20', 1],
    ['left edge 200 weeks left stops at 104 weeks', lonely, 'left', -200, '2024-04-29', 104],
    ['left edge left against a neighbour', hemmed, 'left', -2, '2026-03-02', 8],
    ['right edge far right up to the next block', hemmed, 'right', 40, '2026-03-02', 10],
    ['right edge far right with no next block', lonely, 'right', 400, '2026-03-02', 104],
    ['right edge far left leaves one week', lonely, 'right', -30, '2026-03-02', 1],
  ] as const)('%s', (_name, plan, mode, delta, startWeek, weeks) => {
    const edited = dragBlockEdit(plan, block, mode, delta);
    expect({ startWeek: edited.startWeek, weeks: edited.weeks }).toEqual({ startWeek, weeks });
  });

  it('keeps every override and chosen cutback week on its calendar week when the left edge moves', () => {
    const edited = makeBlock({ overrides: { '0': 30, '2': 31, '3': 45, '7': 20 }, cutbackWeeks: [1, 5] });
    const after = dragBlockEdit(makePlan({ blocks: [edited] }), edited, 'left', 3);
    expect(after).toEqual({ ...edited, startWeek: '2026-03-23', weeks: 5, overrides: { '0': 45, '4': 20 }, cutbackWeeks: [2] });
    expect(Object.keys(after)).toEqual(Object.keys(edited));
  });

  it('drops overrides and cutback weeks past a new right edge, and changes nothing else on a move', () => {
    const edited = makeBlock({ overrides: { '1': 30, '6': 45 }, cutbackWeeks: [3, 6], notes: 'n' });
    expect(dragBlockEdit(makePlan({ blocks: [edited] }), edited, 'right', -3)).toEqual({
      ...edited,
      weeks: 5,
      overrides: { '1': 30 },
      cutbackWeeks: [3],
    });
    expect(dragBlockEdit(makePlan({ blocks: [edited] }), edited, 'move', 2)).toEqual({ ...edited, startWeek: '2026-03-16' });
  });

  it('gives a block that already overlaps another no new overlap', () => {
    const overlapping = other('o', '2026-04-13', 4);
    const plan = makePlan({ blocks: [block, overlapping, other('n', '2026-05-25', 3)] });
    // The overlapping block bounds nothing; the next one stops the move and the right edge at 12 weeks.
    expect(dragBlockEdit(plan, block, 'move', 10).startWeek).toBe('2026-03-30');
    expect(dragBlockEdit(plan, block, 'right', 10).weeks).toBe(12);
  });
});

describe('shiftOverrides', () => {
  it.each([
    ['left edge moved 3 weeks right', { '0': 1, '2': 2, '3': 3, '7': 4 }, 3, 5, { '0': 3, '4': 4 }],
    ['left edge moved 2 weeks left', { '0': 1, '5': 2 }, -2, 10, { '2': 1, '7': 2 }],
    ['right edge moved left', { '0': 1, '5': 2, '6': 3 }, 0, 6, { '0': 1, '5': 2 }],
    ['nothing to shift', {}, 4, 3, {}],
  ])('%s', (_name, overrides, offset, n, expected) => {
    expect(shiftOverrides(overrides, offset, n)).toEqual(expected);
  });
});

describe('drag steps', () => {
  it.each([
    [0, 15.7, 0],
    [7.8, 15.7, 0],
    [7.9, 15.7, 1],
    [-7.9, 15.7, -1],
    [40, 4, 10],
  ])('%s px at %s px a week is %s weeks', (dx, weekPx, weeks) => {
    expect(dragDeltaWeeks(100 + dx, 100, weekPx)).toBe(weeks);
  });

  it('counts a change only when the start or the length differs', () => {
    expect(dragChangedBlock(block, null)).toBe(false);
    expect(dragChangedBlock(block, { ...block, overrides: {} })).toBe(false);
    expect(dragChangedBlock(block, { ...block, startWeek: '2026-03-09' })).toBe(true);
    expect(dragChangedBlock(block, { ...block, weeks: 9 })).toBe(true);
  });
});

describe('unsaved week edits across a drag', () => {
  // Stored: 8 weeks from 2 Mar 2026, 50 km in the week of 16 Mar (index 2), cutbacks on 23 Mar and 20 Apr.
  const stored = makeBlock({ overrides: { '2': 50 }, cutbackWeeks: [3, 7] });
  const lonely = makePlan({ blocks: [stored] });
  const dragged = (mode: 'move' | 'left' | 'right', delta: number) => dragBlockEdit(lonely, stored, mode, delta);

  it.each([
    ['a left edge two weeks later moves each week 2 indexes down', stored, dragged('left', 2), 2],
    ['a left edge two weeks earlier moves each week 2 indexes up', stored, dragged('left', -2), -2],
    ['the undo of a left edge moves them back', dragged('left', 2), stored, -2],
    ['a move keeps the indexes', stored, dragged('move', 3), 0],
    ['a right edge keeps the indexes', stored, dragged('right', -2), 0],
  ] as const)('%s', (_name, before, after, shift) => {
    expect(placementShift(before, after)).toBe(shift);
  });

  it.each([
    [
      // 44 typed for the week of 23 Mar (index 3) stays on 23 Mar: index 1 once the start is 16 Mar.
      'a typed override stays on its calendar week when the left edge moves two weeks later',
      { ...stored, overrides: { '2': 50, '3': 44 } },
      dragged('left', 2),
      { overrides: { '0': 50, '1': 44 }, cutbackWeeks: [1, 5] },
    ],
    ['an override typed in a week the left edge leaves is dropped, as a stored one is', { ...stored, overrides: { '0': 44, '2': 50 } }, dragged('left', 2), { overrides: { '0': 50 }, cutbackWeeks: [1, 5] }],
    ['a cleared override stays cleared on its week', { ...stored, overrides: {} }, dragged('left', -1), { overrides: {}, cutbackWeeks: [4, 8] }],
    ['a typed override keeps its index on a move, as the stored ones do', { ...stored, overrides: { '2': 50, '6': 30 } }, dragged('move', 3), { overrides: { '2': 50, '6': 30 }, cutbackWeeks: [3, 7] }],
    ['a typed override past a new right edge is dropped', { ...stored, overrides: { '2': 50, '6': 30 } }, dragged('right', -2), { overrides: { '2': 50 }, cutbackWeeks: [3] }],
    ['a rule chosen in place of the week list keeps no list', { ...stored, cutbackWeeks: undefined, cutbackEvery: 4 }, dragged('left', 2), { overrides: { '0': 50 } }],
    ['a copy without unsaved week edits takes the stored ones', stored, dragged('left', 2), { overrides: { '0': 50 }, cutbackWeeks: [1, 5] }],
  ])('%s', (_name, copy, after, expected) => {
    expect(carriedWeekEdits(copy as Block, stored, after, after.weeks)).toEqual(expected);
  });

  it('undoing a left edge gives back the stored overrides it dropped and keeps a typed one on its week', () => {
    const shortened = dragged('left', 3);
    const copy = { ...shortened, overrides: { '0': 70 } };
    expect(carriedWeekEdits(copy, shortened, stored, stored.weeks)).toEqual({ overrides: { '2': 50, '3': 70 }, cutbackWeeks: [3, 7] });
  });
});
