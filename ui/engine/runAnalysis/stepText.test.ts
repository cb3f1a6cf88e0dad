import { describe, expect, it } from 'vitest';
import { formatStepDistance, formatStepDuration } from './stepText';

describe('formatStepDistance', () => {
  it.each([
    [404, '400 m'],
    [405, '410 m'],
    [60, '60 m'],
    [999.9, '1000 m'],
    [1000, '1.0 km'],
    [1250, '1.3 km'],
    [12_345, '12.3 km'],
  ])('%d m reads %s', (metres, text) => {
    expect(formatStepDistance(metres)).toBe(text);
  });
});

describe('formatStepDuration', () => {
  it.each([
    [20, '0′20″'],
    [59.5, '1′00″'],
    [95, '1′35″'],
    [599, '9′59″'],
    [599.5, '10′'],
    [600, '10′'],
    [1289, '21′'],
    [1290, '22′'],
  ])('%d s reads %s', (seconds, text) => {
    expect(formatStepDuration(seconds)).toBe(text);
  });
});
