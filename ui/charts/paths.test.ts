import { describe, expect, it } from 'vitest';
import { areaToLevelPaths, bandPath, indicesWithin, linePath, pixelIndices } from './paths';

const x = (i: number) => i * 10;
const y = (v: number) => 100 - v;

describe('linePath', () => {
  it.each([
    ['an unbroken line', [1, 2, 3], 'M0.0,99.0L10.0,98.0L20.0,97.0'],
    ['a null breaks the line', [1, null, 3, 4], 'M0.0,99.0M20.0,97.0L30.0,96.0'],
    ['non-finite values break it too', [NaN, 2, Infinity, 4], 'M10.0,98.0M30.0,96.0'],
    ['one value is a lone move', [5], 'M0.0,95.0'],
    ['no finite value draws nothing', [null, NaN], ''],
    ['coordinates keep one decimal', [1.234], 'M0.0,98.8'],
  ])('%s', (_, values, path) => {
    expect(linePath(values, x, y)).toBe(path);
  });

  it('draws only the given indices when thinned', () => {
    expect(linePath([1, 2, 3, 4, 5], x, y, [0, 2, 4])).toBe('M0.0,99.0L20.0,97.0L40.0,95.0');
  });

  it('never writes NaN even when a scale gives it', () => {
    expect(linePath([1, 2], x, () => NaN)).toBe('');
  });
});

describe('bandPath', () => {
  it('leaves a gap where a bound is missing and skips a lone point', () => {
    const band = { lower: [1, 1, null, 1, 1, 1, null, 2], upper: [3, 3, 3, 3, 3, 3, 3, 4] };
    expect(bandPath(band, x, y)).toEqual(['M0.0,97.0L10.0,97.0L10.0,99.0L0.0,99.0Z', 'M30.0,97.0L40.0,97.0L50.0,97.0L50.0,99.0L40.0,99.0L30.0,99.0Z']);
  });

  it('draws only the given indices when thinned', () => {
    const band = { lower: [1, 1, 1, 1, 1], upper: [3, 3, 3, 3, 3] };
    expect(bandPath(band, x, y, [0, 2, 4])).toEqual(['M0.0,97.0L20.0,97.0L40.0,97.0L40.0,99.0L20.0,99.0L0.0,99.0Z']);
  });
});

describe('indicesWithin', () => {
  it.each([
    ['both ends kept with the kept indices between', [0, 3, 6, 9], 2, 7, [2, 3, 6, 7]],
    ['a range of one index', [0, 5], 4, 4, [4]],
  ])('%s', (_, keep, from, to, expected) => {
    expect(indicesWithin(keep, from, to)).toEqual(expected);
  });
});

describe('areaToLevelPaths', () => {
  it('closes each piece of the line down to the level', () => {
    expect(areaToLevelPaths([1, 2, null, 3], x, y, 100)).toEqual(['M0.0,100.0L0.0,99.0L10.0,98.0L10.0,100.0Z', 'M30.0,100.0L30.0,97.0L30.0,100.0Z']);
  });
});

describe('pixelIndices', () => {
  it('keeps every point that has a pixel of its own', () => {
    expect(pixelIndices(5, 688)).toEqual([0, 1, 2, 3, 4]);
  });
  it('thins ten years of days to the plot width, first and last kept', () => {
    const indices = pixelIndices(3650, 688);
    expect(indices.length).toBe(689);
    expect(indices[0]).toBe(0);
    expect(indices[indices.length - 1]).toBe(3649);
  });
});
