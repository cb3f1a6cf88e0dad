import { describe, expect, it } from 'vitest';
import { readTimeField } from '../../engine/dates/durations';
import { athleteNumbersProblem, athleteTargetRule } from './shareTexts';

describe('the numbers of a plan for another athlete', () => {
  it.each<[string, string, string, string | null, string?]>([
    ['nothing typed', '', '', null],
    ['plausible km', '30', '55', null],
    ['current km that are not a number', '3O', '', 'Their current km/week must be a number from 0 to 1000.'],
    ['negative current km', '-5', '', 'Their current km/week must be a number from 0 to 1000.'],
    ['a negative peak', '', '-3', 'Peak km/week must be a number from 15 to 1000, or 0 for the suggested peak.'],
    ['an absurd peak', '', '99999999', 'Peak km/week must be a number from 15 to 1000, or 0 for the suggested peak.'],
    ['a peak below the least the library builds', '', '5', 'Peak km/week must be a number from 15 to 1000, or 0 for the suggested peak.'],
    ['a peak with a decimal comma', '', '55,5', 'Peak km/week must be a number from 15 to 1000, or 0 for the suggested peak.'],
    ['a plan length with a typo', '', '', 'Plan length (weeks) must be a whole number from 10 to 24.', '1O'],
    ['a plan length out of range', '', '', 'Plan length (weeks) must be a whole number from 10 to 24.', '40'],
    ['a plan length of part of a week', '', '', 'Plan length (weeks) must be a whole number from 10 to 24.', '12.5'],
    ['current km of 1e9', '1e9', '', 'Their current km/week must be a number from 0 to 1000.'],
  ])('%s', (_, currentKm, peakKm, problem, planWeeks = '') => {
    expect(athleteNumbersProblem({ currentKm, peakKm, planWeeks })).toBe(problem);
  });

  it.each<[string, string, string, { ok: true; value: number | null } | { ok: false; message: string }]>([
    ['no target', ' Lyon Half ', '', { ok: true, value: null }],
    ['a plausible target', ' Lyon Half ', '1:50:00', { ok: true, value: 6600 }],
    ['a target of nothing', ' Lyon Half ', '0:00', { ok: false, message: "Lyon Half in 0:00 isn't a plausible result." }],
    ['a half marathon in 3:30', ' Lyon Half ', '3:30', { ok: false, message: "Lyon Half in 3:30 isn't a plausible result." }],
    ['a target before the race has a name', ' ', '3:30', { ok: false, message: "Half marathon in 3:30 isn't a plausible result." }],
    ['a target that is no time', 'Lyon Half', '1h50', { ok: false, message: 'Target time must look like 1:55:00 or 3:59:00.' }],
  ])('the target time: %s', (_, raceName, text, reading) => {
    expect(readTimeField(text, athleteTargetRule(raceName, 'half'))).toEqual(reading);
  });
});
