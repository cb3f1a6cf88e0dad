import { describe, expect, it } from 'vitest';
import type { QualityForecast } from '../../engine/forecast/qualityForecast';
import { makeBlock, makeRace } from '../../engine/plan/fixtures';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import { decidedBySentence, effectPhrase, furthestSentence, qualityOrder, raceDayRange, rangeTestTitle, startText, weakestQuality } from './forecastRows';
import { selectedRow } from './seasonSelection';
import { bandTitle, barLabel, edgeLabel, headLine, missingForecastNote, moveLabel, windowOptionLabel } from './seasonViewTexts';

const race = makeRace({ id: 'r1', name: 'City Marathon', date: '2026-05-03' });
const raceWindow = { id: 'race:r1', race, start: '2026-01-05', end: '2026-04-27' };
const openWindow = { id: 'open:2026-05-11', race: null, start: '2026-05-11', end: '2026-08-03' };

describe('edge and move labels', () => {
  const block = makeBlock({ name: 'Marathon · Base' });

  it.each([
    [1, 'Move the end of Base by +1 week'],
    [3, 'Move the end of Base by +3 weeks'],
    [-1, 'Move the end of Base by -1 week'],
    [-2, 'Move the end of Base by -2 weeks'],
  ])('a move of %s weeks is named "%s"', (weeks, label) => {
    expect(moveLabel(block, weeks)).toBe(label);
  });

  it('names the handle by the short block name', () => {
    expect(edgeLabel(makeBlock({ name: 'Half · Half-marathon-specific' }))).toBe('Move the end of Specific (left and right arrows)');
  });
});

describe('the head and the build chooser', () => {
  it.each([
    ['2026-05-04', 'City Marathon · done'],
    ['2026-05-03', 'City Marathon · now'],
    ['2026-01-05', 'City Marathon · now'],
    ['2025-12-31', 'City Marathon · 3 May 2026'],
  ])('on %s the race window reads "%s"', (today, label) => {
    expect(windowOptionLabel(raceWindow, today)).toBe(label);
  });

  it('dates the open window from its start', () => {
    expect(windowOptionLabel(openWindow, '2026-06-01')).toBe('After the last goal race · from 11 May 2026');
  });

  it('adds the goal to the span line', () => {
    const goal = { label: 'Sub 3:15', targetTimeS: 11_700, raceName: 'City Marathon', date: '2026-05-03', distanceM: 42_195 };
    expect(headLine(raceWindow, 17, goal)).toBe('17 weeks · 5 Jan 2026 → 27 Apr 2026 · goal Sub 3:15');
    expect(headLine(openWindow, 13, null)).toBe('13 weeks · 11 May 2026 → 3 Aug 2026');
  });

  it('counts a single week as "1 week" in the span line and on a band', () => {
    expect(headLine({ ...openWindow, end: openWindow.start }, 1, null)).toBe('1 week · 11 May 2026 → 11 May 2026');
    expect(bandTitle(makeBlock({ name: 'Marathon · Taper', weeks: 1 }))).toBe('Marathon · Taper: 1 week');
    expect(bandTitle(makeBlock({ name: 'Marathon · Base', weeks: 6 }))).toBe('Marathon · Base: 6 weeks');
  });
});

describe('the note in place of the forecast', () => {
  it.each([
    ['a done build', raceWindow, true, false, 'This build is done: the bars and the weeks below show what was planned and what you ran.'],
    ['a race without a goal time', raceWindow, false, false, 'The race-day forecast needs a goal with a target time for this race (Goals in Macro plan).'],
    [
      'a race without a distance',
      { ...raceWindow, race: { ...race, distanceM: null } },
      false,
      false,
      "The race-day forecast needs the race's distance (edit the race in Macro plan).",
    ],
    ['the open window', openWindow, false, false, 'These blocks lead to no goal race yet: add one in Macro plan for a race-day forecast.'],
    ['a build with a forecast', raceWindow, false, true, ''],
  ])('%s', (_, window, done, hasForecast, note) => {
    expect(missingForecastNote(window, done, hasForecast)).toBe(note);
  });
});

describe('bar labels', () => {
  const week = { weekStart: '2026-03-02', doneKm: null, lighter: false, race: null } as WindowWeek;

  it.each([
    ['a future week', week, true, 'Week of 2 Mar 2026: 52 km planned (up and down arrows to change)'],
    ['a past week', { ...week, doneKm: 47 }, false, 'Week of 2 Mar 2026: 52 km planned, 47 km run'],
    ['a lighter race week', { ...week, lighter: true, race }, true, 'Week of 2 Mar 2026: 52 km planned, lighter week, City Marathon (up and down arrows to change)'],
  ])('%s', (_, row, editable, label) => {
    expect(barLabel(row, 52, editable)).toBe(label);
  });
});

describe('the selected row', () => {
  const rows = [
    { weekStart: 'w1', current: false, past: true },
    { weekStart: 'w2', current: true, past: false },
    { weekStart: 'w3', current: false, past: false },
  ];

  it.each([
    ['the selected week', rows, 'w3', 'w3'],
    ['this week without a selection', rows, null, 'w2'],
    ['this week for a selection outside the build', rows, 'w9', 'w2'],
    ['the first week not past', [rows[0], { ...rows[1], current: false }, rows[2]], null, 'w2'],
    ['the last week when all are past', [rows[0], { ...rows[0], weekStart: 'w0' }], null, 'w0'],
  ])('%s', (_, list, selected, monday) => {
    expect(selectedRow(list, selected)?.weekStart).toBe(monday);
  });

  it('is none without rows', () => {
    expect(selectedRow([], null)).toBeNull();
  });
});

describe('the forecast rows', () => {
  const band = (quality: QualityForecast['quality'], start: number | null, lo: number, hi: number, points = 2): QualityForecast => ({
    quality,
    start,
    points: [
      { date: '2026-02-18', lo: start ?? 0, hi: start ?? 0 },
      { date: '2026-05-03', lo, hi },
    ].slice(0, points),
  });
  const forecast = {
    distance: 'marathon' as const,
    key: ['threshold', 'endurance', 'durability'] as const,
    fc: [
      band('vo2max', 80, 70, 75),
      band('speed', null, 0, 0, 0),
      band('threshold', 90, 92.4, 97.6),
      band('durability', 70, 85, 99),
      band('endurance', 60, 88.2, 89.4),
    ],
  };

  it('puts banded key qualities first, lowest race-day middle first, then the others in the standard order', () => {
    expect(qualityOrder(forecast).map((f) => f.quality)).toEqual(['endurance', 'durability', 'threshold', 'vo2max', 'speed']);
    expect(weakestQuality(forecast)).toBe('endurance');
    expect(weakestQuality({ ...forecast, key: ['speed'] })).toBeNull();
  });

  it('names the key quality whose race-day band sums lowest, and what decides the distance', () => {
    expect(furthestSentence(forecast)).toBe('By race day, the key quality furthest from goal level: endurance (88–89 %).');
    expect(furthestSentence({ ...forecast, key: ['speed'] })).toBeNull();
    expect(decidedBySentence(forecast)).toBe('A marathon is decided by threshold, endurance and durability.');
    expect(decidedBySentence({ distance: '5k', key: ['vo2max', 'speed'] })).toBe('A 5K is decided by VO2max and speed & economy.');
  });

  it('writes today and race day for each quality', () => {
    expect([startText(forecast.fc[2]), raceDayRange(forecast.fc[2])]).toEqual(['90 % today', '92–98 %']);
    expect([startText(forecast.fc[1]), raceDayRange(forecast.fc[1])]).toEqual(['no data', '–']);
  });

  it.each([
    ['inside' as const, '30′ test 25 Feb 2026: 94.0 % of goal level (inside the range)'],
    ['below' as const, '30′ test 25 Feb 2026: 94.0 % of goal level (below the range)'],
    [null, '30′ test 25 Feb 2026: 94.0 % of goal level'],
  ])('titles a 30′ test %s the range', (position, title) => {
    expect(rangeTestTitle('2026-02-25', 94, position)).toBe(title);
  });
});

describe('effectPhrase', () => {
  it.each([
    ['develop', 'endurance', 'develops endurance'],
    ['maintain', 'vo2max', 'maintains VO2max'],
    ['fade', 'endurance', 'lets endurance fade'],
    ['fade', 'speed', 'lets speed & economy fade'],
  ] as const)('%s %s reads "%s"', (effect, quality, text) => {
    expect(effectPhrase(effect, quality)).toBe(text);
  });
});
