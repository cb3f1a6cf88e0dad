import { describe, expect, it } from 'vitest';
import {
  activitySourceLabel,
  formatDetailMinutes,
  formatDurationShort,
  formatSigned,
  stepKindLabel,
  weekdayName,
} from './detailFormat';

describe('formatDurationShort', () => {
  it.each([
    [-5, '–'],
    [0, '–'],
    [0.4, '–'],
    [0.5, '0:01'],
    [5, '0:05'],
    [45, '0:45'],
    [59.6, '1:00'],
    [65, '1:05'],
    [3599.5, '1:00:00'],
    [3725, '1:02:05'],
  ])('writes %s s as %s', (seconds, text) => {
    expect(formatDurationShort(seconds)).toBe(text);
  });
});

describe('formatSigned', () => {
  const km = (value: number) => `${value} km`;
  it.each([
    [1.5, km, '+1.5 km'],
    [-1.6, km, '−1.6 km'],
    [0, km, '±0 km'],
    [0, formatDurationShort, '±–'],
    [-65, formatDurationShort, '−1:05'],
    [12, String, '+12'],
  ])('writes %s as %s', (difference, format, text) => {
    expect(formatSigned(difference, format)).toBe(text);
  });
});

describe('formatDetailMinutes', () => {
  it.each([
    [0, '0′'],
    [29, '0′'],
    [30, '1′'],
    [3569, '59′'],
    [3570, '1 h 00'],
    [3725, '1 h 02'],
    [36000, '10 h 00'],
  ])('writes %s s as %s', (seconds, text) => {
    expect(formatDetailMinutes(seconds)).toBe(text);
  });
});

describe('labels', () => {
  it.each([
    ['work', 'T', 'Threshold'],
    ['work', 'hill', 'Uphill (by effort)'],
    ['recovery', 'jog', 'Recovery'],
    ['warmup', 'E', 'Warm-up'],
    ['cooldown', 'E', 'Cool-down'],
    ['steady', 'M', 'Steady'],
  ] as const)('names a %s step in zone %s "%s"', (kind, zone, label) => {
    expect(stepKindLabel({ kind, zone })).toBe(label);
  });

  it('names sources from the table and keeps an unknown source as it is stored', () => {
    expect(['garmin', 'strava-export', 'file', 'strava', 'strava_mcp_snapshot', 'snapshot-2019', 'constructor'].map(activitySourceLabel)).toEqual([
      'Garmin',
      'Strava export',
      'activity file',
      'Strava',
      'Strava snapshot',
      'snapshot-2019',
      'constructor',
    ]);
  });

  it.each([
    ['2026-11-01', 'Sunday'],
    ['2026-11-04', 'Wednesday'],
    ['2026-11-07T23:30:00', 'Saturday'],
  ])('names %s a %s', (date, name) => {
    expect(weekdayName(date)).toBe(name);
  });
});
