import { describe, expect, it } from 'vitest';
import { slicedMap, type Slicing } from './slicedWork';

/** A clock that moves on by `step` ms at every reading, and a yield that records where each part began. */
function countingSlicing(step: number, budgetMs: number) {
  let time = 0;
  const partStarts: number[] = [];
  let mappedSoFar = 0;
  const slicing: Slicing = {
    now: () => (time += step),
    yieldToPage: async () => {
      await new Promise((resolve) => setTimeout(resolve));
      partStarts.push(mappedSoFar);
    },
    budgetMs,
  };
  const count = <T>(map: (item: T) => number) => (item: T) => {
    mappedSoFar += 1;
    return map(item);
  };
  return { slicing, partStarts, count };
}

describe('slicedMap', () => {
  it.each([
    // [items, clock step per reading, budget, parts]
    [0, 1, 10, 1],
    [5, 1, 10, 1],
    [100, 1, 10, 10],
    [100, 0.5, 10, 5],
    [100, 20, 10, 100],
  ])('maps %i items (clock step %f ms, budget %i ms) in %i parts, in their order', async (length, step, budget, parts) => {
    const { slicing, partStarts, count } = countingSlicing(step, budget);
    const items = Array.from({ length }, (_, index) => index);
    const mapped = await slicedMap(slicing)(items, count((item) => item * 2));
    expect(mapped).toEqual(items.map((item) => item * 2));
    expect(partStarts).toHaveLength(parts);
    // Every part starts after a yield, the first before any item is mapped.
    expect(partStarts[0]).toBe(0);
  });

  it('lets a task queued meanwhile run between its parts', async () => {
    const { slicing } = countingSlicing(1, 10);
    let mapped = 0;
    let seenAtInput: number | null = null;
    const work = slicedMap(slicing)(Array.from({ length: 1000 }), () => (mapped += 1));
    setTimeout(() => (seenAtInput = mapped));
    await work;
    expect(seenAtInput).toBeGreaterThan(0);
    expect(seenAtInput).toBeLessThan(1000);
  });
});
