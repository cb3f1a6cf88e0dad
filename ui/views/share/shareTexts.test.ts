import { describe, expect, it } from 'vitest';
import { athleteNumbersProblem } from './shareTexts';

describe('the numbers of a plan for another athlete', () => {
  it.each<[string, number | null, string, string, string | null, string?]>([
    ['nothing typed', null, '', '', null],
    ['a plausible target and km', 6600, '30', '55', null],
    ['a target of nothing', 0, '', '', "Lyon Half in 0:00 isn't a plausible result."],
    ['a half marathon in 3:30', 210, '', '', "Lyon Half in 3:30 isn't a plausible result."],
    ['current km that are not a number', null, '3O', '', 'Their current km/week must be a number from 0 to 1000.'],
    ['negative current km', null, '-5', '', 'Their current km/week must be a number from 0 to 1000.'],
    ['a negative peak', null, '', '-3', 'Peak km/week must be a number from 0 to 1000.'],
    ['an absurd peak', null, '', '99999999', 'Peak km/week must be a number from 0 to 1000.'],
    ['a peak with a decimal comma', null, '', '55,5', 'Peak km/week must be a number from 0 to 1000.'],
    ['a plan length with a typo', null, '', '', 'Plan length (weeks) must be a whole number from 10 to 24.', '1O'],
    ['a plan length out of range', null, '', '', 'Plan length (weeks) must be a whole number from 10 to 24.', '40'],
    ['a plan length of part of a week', null, '', '', 'Plan length (weeks) must be a whole number from 10 to 24.', '12.5'],
    ['current km of 1e9', null, '1e9', '', 'Their current km/week must be a number from 0 to 1000.'],
  ])('%s', (_, targetS, currentKm, peakKm, problem, planWeeks = '') => {
    expect(athleteNumbersProblem(' Lyon Half ', 21_097.5, targetS, { currentKm, peakKm, planWeeks })).toBe(problem);
  });
});
