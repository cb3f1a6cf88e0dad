import { describe, expect, it } from 'vitest';
import { acwrWindow, loadByDay, longestRunByDay, runSpikeWindow } from './dayMaps';
import type { WeekEdits } from '../types';
import { examplePlan, makeContext } from '../week/weekFixtures';

const monday = '2026-02-09';
const today = '2026-02-11';
const context = makeContext();
const movedWednesday: WeekEdits = { weekStart: monday, sessions: { '2026-02-09:run:2:easy': { date: '2026-02-13' } }, added: [] };

describe('day windows', () => {
  it.each([
    [runSpikeWindow, { from: '2026-01-10', to: '2026-02-15' }],
    [acwrWindow, { from: '2026-01-12', to: '2026-02-15' }],
  ])('%o', (window, expected) => {
    expect(window(monday)).toEqual(expected);
  });
});

describe('per-day maps', () => {
  const { from, to } = acwrWindow(monday);
  const actualLoad = new Map([['2026-01-12', 80], ['2026-02-10', 55], ['2026-02-11', 999]]);

  it('takes what was done before today and what is planned from today on', () => {
    const days = loadByDay(examplePlan, from, to, today, context, actualLoad);
    expect(days.size).toBe(35);
    expect([...days.keys()][0]).toBe(from);
    expect(days.get('2026-01-12')).toBe(80);
    expect(days.get('2026-01-13')).toBe(0);
    expect(days.get('2026-02-09')).toBe(0);
    expect(days.get('2026-02-10')).toBe(55);
    // Today is planned: Wednesday's easy run (39) and commute (9).
    expect(days.get('2026-02-11')).toBe(48);
    expect(days.get('2026-02-15')).toBe(90);
  });

  it('follows the week edits it is given', () => {
    const edits = new Map([[monday, movedWednesday]]);
    const load = loadByDay(examplePlan, from, to, today, context, actualLoad, edits);
    expect(load.get('2026-02-11')).toBe(9);
    expect(load.get('2026-02-13')).toBe(39 + 23 + 9);
    const longest = longestRunByDay(examplePlan, from, to, today, context, new Map(), edits);
    expect(longest.get('2026-02-11')).toBe(0);
    expect(longest.get('2026-02-13')).toBe(9.5);
    expect(longest.get('2026-02-15')).toBe(17.5);
  });

  it('keeps the longest planned run of a day and the actual one before today', () => {
    const longest = longestRunByDay(examplePlan, '2026-02-08', '2026-02-12', today, context, new Map([['2026-02-08', 21.1]]));
    expect(Object.fromEntries(longest)).toEqual({ '2026-02-08': 21.1, '2026-02-09': 0, '2026-02-10': 0, '2026-02-11': 9.5, '2026-02-12': 11 });
  });
});
