import { describe, expect, it } from 'vitest';
import { addDays } from '../dates/dates';
import { acwrFindings, acwrSeries, peakAcwr } from './acwr';
import { monday } from './sessionFixtures';

/** `earlier` load a day for the 21 days before the last 7 days up to Monday, `recent` for those 7. */
function loads(earlier: number, recent: number, extra: [number, number][] = []): Map<string, number> {
  const days = new Map<string, number>();
  for (let back = 27; back >= 0; back--) days.set(addDays(monday, -back), back >= 7 ? earlier : recent);
  for (const [day, load] of extra) days.set(addDays(monday, day), load);
  return days;
}

describe('ACWR series', () => {
  it('averages 7 and 28 days, a missing day counting 0, and gives 0 without a chronic load', () => {
    const series = acwrSeries(loads(4, 8), monday);
    expect(series[0]).toEqual({ date: monday, acute: 8, chronic: 5, acwr: 1.6 });
    expect(series[1].acute).toBeCloseTo(48 / 7);
    expect(series[1].chronic).toBeCloseTo(136 / 28);
    expect(acwrSeries(new Map(), monday).map((day) => day.acwr)).toEqual([0, 0, 0, 0, 0, 0, 0]);
  });

  it.each<[string, string[], string, number]>([
    ['no race', [], '2026-03-05', 4],
    ['a race on Wednesday leaves Monday and Tuesday', ['2026-03-04'], monday, 0],
    ['a race on the Friday before leaves Friday to Sunday', ['2026-02-27'], '2026-03-06', 4],
  ])('peak with %s', (_, raceDates, date, acwr) => {
    // One load of 70 on Thursday and nothing before: a ratio of 10 / 2.5 from Thursday on.
    const peak = peakAcwr(new Map([['2026-03-05', 70]]), monday, raceDates);
    expect(peak.date).toBe(date);
    expect(peak.acwr).toBeCloseTo(acwr);
  });

  it('falls back to the Monday with zeros when a race leaves out every day', () => {
    expect(peakAcwr(loads(4, 8), monday, [monday])).toEqual({ date: monday, acute: 0, chronic: 0, acwr: 0 });
  });
});

describe('ACWR finding', () => {
  it.each<[string, Map<string, number>, boolean]>([
    ['a ratio of 1.6 with a chronic load of 5.0', loads(4, 8), true],
    ['a ratio of 1.6 with a chronic load of 4.9', loads(3.92, 7.84), false],
    ['a ratio of exactly 1.5', loads(5, 9), false],
  ])('%s', (_, dailyLoad, flagged) => {
    expect(acwrFindings(monday, dailyLoad, []).length).toBe(flagged ? 1 : 0);
  });

  it('names the peak day and both averages', () => {
    expect(acwrFindings(monday, loads(4, 8), [])).toEqual([
      {
        id: `acwr:${monday}`,
        rule: 'acwr',
        severity: 'info',
        title: 'Load spike: ACWR 1.60 on 2 Mar 2026',
        detail:
          'Last 7 days average 8 load/day vs 5 over 28 days (running + cycling + gym). Ratios above ~1.5 were linked with injury in team sports, but the ratio is contested and week-to-week change showed no link in runners: context, not a warning.',
        fix: 'Spread the extra load over more weeks: shorten the long ride or run, or swap a quality session for an easy one.',
        weekStart: monday,
      },
    ]);
  });
});
