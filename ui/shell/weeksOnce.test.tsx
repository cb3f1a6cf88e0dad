import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeRow } from '../engine/activities/activityFixtures';
import { addDays, addWeeks, mondayOf } from '../engine/dates/dates';
import { makeBlock, makePlan, makeRace } from '../engine/plan/fixtures';
import { planFindings } from '../engine/checks/planFindings';
import { forecastBlocks } from '../engine/forecast/seasonForecast';
import { sessionAlternatives } from '../engine/season/sessionAlternatives';
import { weekSessions } from '../engine/week/weekSessions';
import { App } from './App';
import { loadLaterViews } from './laterViews';
import { weeksAheadOrder } from './useWeeksAhead';
import { installFakeCore } from '../testing/fakeCore';
import { todayIso } from '../platform/widgets/today';

vi.mock('../engine/week/weekSessions', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../engine/week/weekSessions')>();
  return { ...actual, weekSessions: vi.fn(actual.weekSessions) };
});

vi.mock('../engine/checks/planFindings', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../engine/checks/planFindings')>();
  return { ...actual, planFindings: vi.fn(actual.planFindings) };
});

vi.mock('../engine/season/sessionAlternatives', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../engine/season/sessionAlternatives')>();
  return { ...actual, sessionAlternatives: vi.fn(actual.sessionAlternatives) };
});
vi.mock('../engine/forecast/seasonForecast', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../engine/forecast/seasonForecast')>();
  return { ...actual, forecastBlocks: vi.fn(actual.forecastBlocks) };
});

afterEach(() => vi.unstubAllGlobals());

const today = todayIso();
const monday = mondayOf(today);
const race = makeRace({ id: 'r1', name: 'City Marathon', date: addDays(addWeeks(monday, 10), 6) });
const plan = makePlan({
  blocks: [
    makeBlock({ id: 'base', kind: 'base', name: 'Marathon · Base', startWeek: addWeeks(monday, -8), weeks: 10, startKm: 40, peakKm: 55 }),
    makeBlock({ id: 'build', kind: 'build', name: 'Marathon · Build', startWeek: addWeeks(monday, 2), weeks: 9, startKm: 50, peakKm: 70 }),
  ],
  races: [race],
  goals: [{ kind: 'race', id: 'g1', label: 'Sub 3:15', raceId: 'r1', targetTimeS: 11_700 }],
  commute: { kmPerWeek: 30, exceptions: {} },
});
const rows = Array.from({ length: 60 }, (_, i) =>
  makeRow({ id: `strava:${i}`, start_local: `${addDays(today, -3 * i - 1)}T07:00:00`, distance_m: 8000 + 100 * i, moving_time_s: 2700 }),
);

const nav = (label: string) => screen.getAllByRole('button', { name: label }).find((b) => b.classList.contains('nav')) as HTMLElement;
const generatedMondays = () => vi.mocked(weekSessions).mock.calls.map(([, week]) => week);

describe('the plan’s weeks over one load', () => {
  it('are generated once for every view that shows them, however often each is shown', async () => {
    installFakeCore({ activities: rows, plan });
    render(<App />);
    await waitFor(() => expect(screen.queryByText('Loading your training…')).toBeNull());
    await loadLaterViews();
    for (const view of ['Macro plan', 'Season', 'Week', 'Macro plan', 'Season', 'Where I stand', 'Week']) {
      fireEvent.click(nav(view));
      expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(view);
    }
    const mondays = generatedMondays();
    expect(mondays).toContain(addWeeks(monday, 10));
    expect(mondays.length).toBe(new Set(mondays).size);
  });

  it('are generated while the page is idle after the data is on screen, then the plan checked and the build forecast, so that no view does any of it as it opens', async () => {
    vi.mocked(weekSessions).mockClear();
    vi.mocked(planFindings).mockClear();
    vi.mocked(forecastBlocks).mockClear();
    vi.mocked(sessionAlternatives).mockClear();
    installFakeCore({ activities: rows, plan });
    render(<App />);
    await waitFor(() => expect(screen.queryByText('Loading your training…')).toBeNull());
    await waitFor(() => expect(generatedMondays()).toContain(addWeeks(monday, -26)));
    expect(generatedMondays()).toEqual(expect.arrayContaining(weeksAheadOrder(today, addDays(addWeeks(monday, 10), 6))));
    await waitFor(() => expect(forecastBlocks).toHaveBeenCalledTimes(1));
    const alternativesAhead = vi.mocked(sessionAlternatives).mock.calls.length;
    expect(alternativesAhead).toBeGreaterThan(0);
    await loadLaterViews();
    // The plan checked for the Macro plan view, and by the Week view drawn ahead, unseen, for its findings.
    await waitFor(() => expect(planFindings).toHaveBeenCalledTimes(2));
    vi.mocked(weekSessions).mockClear();
    for (const view of ['Macro plan', 'Season', 'Week']) {
      fireEvent.click(nav(view));
      expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(view);
    }
    expect(planFindings).toHaveBeenCalledTimes(2);
    expect(forecastBlocks).toHaveBeenCalledTimes(1);
    expect(sessionAlternatives).toHaveBeenCalledTimes(alternativesAhead);
    expect(weekSessions).not.toHaveBeenCalled();
  });
});

describe('weeksAheadOrder', () => {
  const halfYearBack = Array.from({ length: 26 }, (_, i) => addWeeks('2026-03-09', -(i + 1)));
  it.each([
    ['a plan ending in three weeks', '2026-03-29', ['2026-03-09', '2026-03-16', '2026-03-23']],
    ['a plan that ended last week', '2026-03-04', []],
  ])('%s: this week to the end first, then back from last week', (_, end, ahead) => {
    expect(weeksAheadOrder('2026-03-11', end)).toEqual([...ahead, ...halfYearBack]);
  });

  it('leaves out the weeks after a plan that ended long ago', () => {
    expect(weeksAheadOrder('2026-03-11', '2026-01-01')).toEqual(halfYearBack.filter((week) => week <= '2026-01-01'));
  });
});
