import { describe, expect, it } from 'vitest';
import { formatResultTime, formatTime, parseDuration } from './durations';

describe('formatTime and formatResultTime', () => {
  it.each([
    [325, '5:25', '05:25'],
    [59.6, '1:00', '01:00'],
    [239.6, '4:00', '04:00'],
    [239.4, '3:59', '03:59'],
    [0, '0:00', '00:00'],
    [3599.5, '1:00:00', '1:00:00'],
    [3600, '1:00:00', '1:00:00'],
    [3725, '1:02:05', '1:02:05'],
    [11440, '3:10:40', '3:10:40'],
    [36000, '10:00:00', '10:00:00'],
  ])('%s s shows as %s and %s', (seconds, time, result) => {
    expect(formatTime(seconds)).toBe(time);
    expect(formatResultTime(seconds)).toBe(result);
  });
});

describe('parseDuration', () => {
  it.each([
    ['25:00', 1500],
    ['1:05:00', 3900],
    ['1:5', 65],
    ['75:00', 4500],
    ['  5:00  ', 300],
    ['0:00', 0],
    ['', null],
    ['5', null],
    ['1:2:3:4', null],
    ['1:60', null],
    ['1:00:60', null],
    ['-1:00', null],
    ['1:0a', null],
    ['1.5:00', null],
    ['1::00', null],
    ['1: 00', null],
    ['+1:00', null],
    ['١:٠٠', null], // non-ASCII digits
  ])('%j gives %s', (text, expected) => {
    expect(parseDuration(text)).toBe(expected);
  });
});
