import { describe, expect, it } from 'vitest';
import { dragMove, dragRelease, dragStart } from './sessionDrag';

const columns = Array.from({ length: 7 }, (_, day) => ({ left: day * 100, right: day * 100 + 96 }));

describe('session drag', () => {
  it('stays a click under the threshold, even after wandering back', () => {
    const small = dragMove(dragStart('s1', 50, 50), 54, 53, columns);
    expect(small).toMatchObject({ active: false, dx: 4, dy: 3, overDay: 0 });
    expect(dragRelease(small)).toEqual({ kind: 'select', id: 's1' });
  });

  it('becomes a drag past 6 px and stays one', () => {
    const far = dragMove(dragStart('s1', 50, 50), 57, 50, columns);
    expect(far.active).toBe(true);
    const back = dragMove(far, 50, 50, columns);
    expect(back).toMatchObject({ active: true, dx: 0, overDay: 0 });
    expect(dragRelease(back)).toEqual({ kind: 'move', id: 's1', day: 0 });
  });

  it.each([
    [350, 3],
    [300, 3],
    [397, null],
    [-20, null],
  ])('over x = %d is day %s', (x, day) => {
    const drag = dragMove(dragStart('s1', 50, 50), x, 80, columns);
    expect(drag.overDay).toBe(day);
    expect(dragRelease(drag)).toEqual(day === null ? { kind: 'none' } : { kind: 'move', id: 's1', day });
  });
});
