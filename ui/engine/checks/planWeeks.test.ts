import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan } from '../plan/fixtures';
import { isAbove, isAtLeast, isBelow } from './compare';
import { peakKmForMarathonTime, typicalBlockKind } from './planTables';
import { formatWeekSpan, groupConsecutiveWeeks, runWeeksWithActuals } from './planWeeks';

describe('week runs', () => {
  it.each([
    [[], []],
    [['2026-03-02'], [['2026-03-02', '2026-03-02']]],
    [
      ['2026-03-02', '2026-03-09', '2026-03-23', '2026-03-30', '2026-04-13'],
      [
        ['2026-03-02', '2026-03-09'],
        ['2026-03-23', '2026-03-30'],
        ['2026-04-13', '2026-04-13'],
      ],
    ],
  ])('groups %j into runs of consecutive weeks', (mondays, spans) => {
    expect(groupConsecutiveWeeks(mondays)).toEqual(spans);
  });

  it('writes a span from its first Monday to the Sunday of its last week', () => {
    expect(formatWeekSpan(['2026-12-21', '2026-12-28'])).toBe('21 Dec 2026 – 3 Jan 2027');
  });

  it('takes actual km for past weeks that have them, and planned km from this week on', () => {
    const plan = makePlan({ blocks: [makeBlock({ startWeek: '2026-02-16', weeks: 4, startKm: 40, peakKm: 40 })] });
    const context = { today: '2026-03-04', actualRunKm: new Map([['2026-02-16', 33], ['2026-03-02', 12]]) };
    const weeks = runWeeksWithActuals(plan, context, '2026-02-09', '2026-03-09');
    expect(weeks.map((week) => week.km)).toEqual([0, 33, 40, 40, 40]);
  });
});

describe('plan tables', () => {
  it.each([
    [9_900, 110],
    [9_901, 100],
    [10_800, 90],
    [12_600, 60],
    [13_200, 60],
    [13_201, 50],
  ])('a marathon in %i s typically peaks at %i km/week', (targetS, km) => {
    expect(peakKmForMarathonTime(targetS)).toBe(km);
  });

  it.each([
    [40, 60, 'volume'],
    [40, 54, 'base'],
    [52, 55, 'volume'],
    [40, 42, 'maintenance'],
    [60, 40, 'maintenance'],
  ])('a block from %i to %i km is typically %s', (startKm, peakKm, kind) => {
    expect(typicalBlockKind(makeBlock({ startKm, peakKm }))).toBe(kind);
  });
});

describe('threshold comparisons', () => {
  it('compare the values that products stand for', () => {
    expect(115 > 100 * 1.15).toBe(true);
    expect(isAbove(115, 100 * 1.15)).toBe(false);
    expect(isAbove(116, 100 * 1.15)).toBe(true);
    expect(isAtLeast(5.6, 0.8 * 7)).toBe(true);
    expect(isBelow(5.6, 0.8 * 7)).toBe(false);
  });
});
