import { describe, expect, it } from 'vitest';
import { dateProblem, isoToDmy, parseDateInput, readDateText } from './dateInput';

// These suites run under several TZ values (see vite.config.ts); every expectation must hold in each.
describe('parseDateInput', () => {
  it.each([
    // year first, dashes only, one- or two-digit month and day
    ['2026-2-5', '2026-02-05'],
    ['2026-02-05', '2026-02-05'],
    ['  2026-12-02 ', '2026-12-02'],
    // day first, any mix of "/", "." and "-", two- or four-digit year
    ['5/2/2026', '2026-02-05'],
    ['05.02.26', '2026-02-05'],
    ['5-2-26', '2026-02-05'],
    ['5/2.26', '2026-02-05'],
    ['5.2-2026', '2026-02-05'],
    ['31/12/99', '2099-12-31'],
    ['1/1/00', '2000-01-01'],
    ['1/1/1930', '1930-01-01'],
    // leap days
    ['29/02/2028', '2028-02-29'],
    ['2000-2-29', '2000-02-29'],
    ['29/2/24', '2024-02-29'],
  ])('%j reads as %s', (text, iso) => {
    expect(parseDateInput(text)).toBe(iso);
  });

  it.each([
    ['', 'empty'],
    ['   ', 'blank'],
    ['2026/02/05', 'a year first needs dashes'],
    ['2026.02.05', 'a year first needs dashes'],
    ['26-2-5', 'a two-digit year never comes first'],
    ['5/2/026', 'a three-digit year'],
    ['5/2/6', 'a one-digit year'],
    ['005/2/2026', 'a three-digit day'],
    ['5 2 2026', 'spaces are no separator'],
    ['5//2026', 'a missing month'],
    ['5/2/2026x', 'trailing text'],
    ['31/04/2026', 'April has 30 days'],
    ['31/06/2026', 'June has 30 days'],
    ['29/02/2027', 'not a leap year'],
    ['29/02/2100', 'a century that is no leap year'],
    ['0/1/2026', 'day zero'],
    ['1/13/2026', 'month thirteen'],
    ['2026-00-10', 'month zero'],
    ['2026-1-32', 'day 32'],
    ['٥/٢/٢٠٢٦', 'digits other than ASCII'],
  ])('%j gives none (%s)', (text) => {
    expect(parseDateInput(text)).toBeNull();
  });
});

describe('isoToDmy', () => {
  it.each([
    ['2026-12-02', '02/12/2026'],
    ['2028-02-29', '29/02/2028'],
    ['2026-02-31', '31/02/2026'], // reordered, not checked
    ['', ''],
    ['2026-2-5', ''],
    ['02/12/2026', ''],
    ['2026-12-02T07:30:00', ''],
  ])('%j → %j', (iso, dmy) => {
    expect(isoToDmy(iso)).toBe(dmy);
  });
});

describe('readDateText', () => {
  it.each([
    // text, max, finished, entry, iso
    ['', undefined, false, 'empty', ''],
    ['   ', undefined, true, 'empty', ''],
    ['29/02/2', undefined, false, 'invalid', ''],
    ['29/02/20', undefined, false, 'unfinished', ''],
    ['29/02/20', undefined, true, 'date', '2020-02-29'],
    ['29/02/202', undefined, false, 'invalid', ''],
    ['29/02/2025', undefined, false, 'invalid', ''],
    ['29/02/2028', undefined, false, 'date', '2028-02-29'],
    [' 5.3.27 ', undefined, false, 'unfinished', ''],
    ['31/02/27', undefined, false, 'invalid', ''], // no day at all: invalid at once, not unfinished
    ['2027-3-5', undefined, false, 'date', '2027-03-05'],
    ['03/12/2026', '2026-12-02', false, 'afterMax', ''],
    ['02/12/2026', '2026-12-02', false, 'date', '2026-12-02'],
    ['03/12/26', '2026-12-02', false, 'unfinished', ''],
    ['03/12/26', '2026-12-02', true, 'afterMax', ''],
  ] as const)('%j (max %s, finished %s) is %s %j', (text, max, finished, entry, iso) => {
    expect(readDateText(text, { max, finished })).toEqual({ entry, iso });
  });
});

describe('dateProblem', () => {
  it.each([
    ['date', true, null],
    ['empty', false, null],
    ['empty', true, 'Test date is required.'],
    ['unfinished', true, 'Test date: type a real day as dd/mm/yyyy.'],
    ['invalid', false, 'Test date: type a real day as dd/mm/yyyy.'],
    ['afterMax', true, "Test date can't be later than today."],
  ] as const)('%s (required %s) gives %j', (entry, required, text) => {
    expect(dateProblem('Test date', entry, { required })).toBe(text);
  });
});
