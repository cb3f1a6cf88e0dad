import { describe, expect, it } from 'vitest';
import { niceTicks } from './ticks';

describe('niceTicks', () => {
  it.each([
    [0, 0, 4, [0]],
    [0, 37, 4, [0, 10, 20, 30, 40]],
    [3.2, 5.9, 4, [3, 4, 5, 6]],
    [-12, 130, 5, [-25, 0, 25, 50, 75, 100, 125, 150]],
    [0, 1, 4, [0, 0.2, 0.4, 0.6, 0.8, 1]],
    [0.1, 0.7, 3, [0, 0.2, 0.4, 0.6, 0.8]],
  ])('niceTicks(%s, %s, %s)', (min, max, count, expected) => {
    expect(niceTicks(min, max, count)).toEqual(expected);
  });

  it('counts four intervals by default', () => {
    expect(niceTicks(0, 100)).toEqual([0, 20, 40, 60, 80, 100]);
  });
});
