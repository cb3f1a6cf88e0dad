import { describe, expect, it } from 'vitest';
import { resultDateProblem } from './resultDate';

describe('resultDateProblem', () => {
  it.each([
    ['a day before today', '2026-12-13', 'date', null],
    ['today', '2026-12-17', 'date', null],
    ['a day to come', '2026-12-18', 'date', "Result date can't be later than today."],
    ['a day the field could not read', '', 'invalid', 'Result date: type a real day as dd/mm/yyyy.'],
    ['no day', '', undefined, 'Result date is required.'],
  ] as const)('%s', (_case, date, entry, problem) => expect(resultDateProblem(date, entry, '2026-12-17')).toBe(problem));
});
