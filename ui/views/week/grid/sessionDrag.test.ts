import { describe, expect, it } from 'vitest';
import { dropOutcome, sessionDragAt, sessionDragThreshold } from './sessionDrag';

const columns = Array.from({ length: 7 }, (_, day) => ({ left: day * 100, right: day * 100 + 96 }));

describe('session drag', () => {
  it.each([
    [4, 3, false],
    [6, 0, false],
    [7, 0, true],
    [-5, 5, true],
  ])('a pointer %d, %d px from the press has moved the card: %s', (dx, dy, moved) => {
    expect(sessionDragThreshold(dx, dy)).toBe(moved);
  });

  it.each([
    [350, 3],
    [300, 3],
    [397, null],
    [-20, null],
  ])('over x = %d is day %s', (x, day) => {
    const drag = sessionDragAt('s1', { x, dx: x - 50, dy: 30 }, columns);
    expect(drag).toEqual({ id: 's1', dx: x - 50, dy: 30, overDay: day });
    expect(dropOutcome(drag)).toEqual(day === null ? { kind: 'none' } : { kind: 'move', id: 's1', day });
  });
});
