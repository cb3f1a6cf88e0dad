import { describe, expect, it } from 'vitest';
import calendarHeader from '../../../src/common/calendar.h?raw';
import { firstStoredDate, isStoredDate, isStoredMonday, isStoredStart, lastStoredDate } from './storedDates';

describe('stored dates', () => {
  it('are the range the native store keeps', () => {
    const native = (name: string) => new RegExp(`${name} = "(\\d{4}-\\d{2}-\\d{2})"`).exec(calendarHeader)?.[1];
    expect([firstStoredDate, lastStoredDate]).toEqual([native('kFirstStoredDate'), native('kLastStoredDate')]);
  });

  it.each([
    ['1900-01-01', true],
    ['2099-12-31', true],
    ['2028-02-29', true],
    ['2000-02-29', true],
    ['1900-02-29', false],
    ['2026-00-10', false],
    ['2026-01-00', false],
    ['2026-01-1a', false],
    ['٢٠٢٦-01-01', false],
    ['2026-01-01\n', false],
    ['1899-12-31', false],
    ['2100-01-01', false],
    ['0000-01-01', false],
    ['9999-12-31', false],
    ['2027-02-29', false],
    ['2026-04-31', false],
    ['2026-13-01', false],
    ['+202-01-05', false],
    ['2026-3-01', false],
    ['2026-03-01T07:00:00', false],
    ['', false],
    [null, false],
    [20260301, false],
  ])('isStoredDate(%j) = %s', (text, expected) => {
    expect(isStoredDate(text)).toBe(expected);
  });

  it.each([
    ['2026-03-01T07:00:00', true],
    ['2026-03-01', true],
    ['2099-12-31T23:59:59', true],
    ['0000-01-01T00:00:00', false],
    ['9999-12-31T00:00:00', false],
    ['2026-03-01 07:00:00', true],
    ['2026-03-01/07:00:00', false],
    ['nan', false],
    [null, false],
  ])('isStoredStart(%j) = %s', (text, expected) => {
    expect(isStoredStart(text)).toBe(expected);
  });

  it.each([
    ['1900-01-01', true],
    ['2099-12-28', true],
    ['2026-03-02', true],
    ['2026-03-03', false],
    ['1899-12-25', false],
    ['2100-01-04', false],
  ])('isStoredMonday(%s) = %s', (text, expected) => {
    expect(isStoredMonday(text)).toBe(expected);
  });
});
