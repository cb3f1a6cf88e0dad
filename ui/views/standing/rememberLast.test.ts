import { describe, expect, it, vi } from 'vitest';
import { rememberLast } from './rememberLast';

describe('rememberLast', () => {
  it('answers again without working out for the same arguments, and afresh for others', () => {
    const work = vi.fn((list: number[], factor: number) => list.map((n) => n * factor));
    const remembered = rememberLast(work);
    const list = [1, 2];
    const first = remembered(list, 2);
    expect(remembered(list, 2)).toBe(first);
    expect(work).toHaveBeenCalledTimes(1);
    expect(remembered([1, 2], 2)).not.toBe(first);
    expect(remembered([1, 2], 3)).toEqual([3, 6]);
    expect(work).toHaveBeenCalledTimes(3);
  });
});
