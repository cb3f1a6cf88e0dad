import { describe, expect, it, vi } from 'vitest';
import { resultCache } from './resultCache';

describe('resultCache', () => {
  it('answers again without working out for the same arguments, and afresh for others', () => {
    const work = vi.fn((list: number[], factor: number) => list.map((n) => n * factor));
    const cached = resultCache(work);
    const list = [1, 2];
    const first = cached(list, 2);
    expect(cached(list, 2)).toBe(first);
    expect(work).toHaveBeenCalledTimes(1);
    // An equal list that is another object, or another value beside the same list, is worked out again.
    expect(cached([1, 2], 2)).not.toBe(first);
    expect(cached(list, 3)).toEqual([3, 6]);
    expect(work).toHaveBeenCalledTimes(3);
    // Only the last answer is kept.
    expect(cached(list, 2)).not.toBe(first);
  });

  it('compares by `same` and keeps one last answer for each key', () => {
    const work = vi.fn((_title: string, input: { values: number[] }) => ({ total: input.values.reduce((a, b) => a + b, 0) }));
    const model = resultCache(work, {
      keyOf: (title) => title,
      same: ([, before], [, now]) => before.values.join() === now.values.join(),
    });
    const load = model('Load', { values: [1, 2] });
    const sleep = model('Sleep', { values: [3] });
    expect(model('Load', { values: [1, 2] })).toBe(load);
    expect(model('Sleep', { values: [3] })).toBe(sleep);
    expect(work).toHaveBeenCalledTimes(2);
    expect(model('Load', { values: [1, 3] })).toEqual({ total: 4 });
    expect(model('Sleep', { values: [3] })).toBe(sleep);
  });

  it('works out again after a failed computation, and keeps no answer for it', () => {
    let fail = true;
    const cached = resultCache((n: number) => {
      if (fail) throw new Error('no');
      return { n };
    });
    expect(() => cached(1)).toThrow('no');
    fail = false;
    expect(cached(1)).toEqual({ n: 1 });
  });
});
