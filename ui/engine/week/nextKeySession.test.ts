import { describe, expect, it } from 'vitest';
import { nextKeySession } from './nextKeySession';
import { examplePlan, makeContext } from './weekFixtures';
import { makePlan } from '../plan/fixtures';
import type { Session, SessionSport, SessionType, WeekEdits } from '../types';

const context = makeContext();

const added = (date: string, type: SessionType, km: number, sport: SessionSport = 'run'): Session => ({
  id: `s-${date}-${type}-${km}`,
  date,
  plannedDate: date,
  sport,
  type,
  title: `${type} ${km}`,
  km,
  durationS: 3600,
  load: 50,
  added: true,
  edited: false,
});

const weeks = (...lists: [string, Session[]][]) =>
  new Map<string, WeekEdits>(lists.map(([weekStart, sessions]) => [weekStart, { weekStart, sessions: {}, added: sessions }]));

describe('nextKeySession', () => {
  const today = '2026-03-04'; // a Wednesday

  it.each<[string, Map<string, WeekEdits>, string | null]>([
    [
      'skips yesterday’s threshold, a 15.9 km long run and a ride; takes the 16 km long run',
      weeks(['2026-03-02', [added('2026-03-03', 'threshold', 10), added('2026-03-05', 'long', 15.9), added('2026-03-05', 'intervals', 30, 'ride'), added('2026-03-07', 'long', 16)]]),
      'long 16',
    ],
    ['counts a key run of today', weeks(['2026-03-02', [added('2026-03-04', 'hills', 9)]]), 'hills 9'],
    ['looks into next week', weeks(['2026-03-02', [added('2026-03-05', 'easy', 10)]], ['2026-03-09', [added('2026-03-10', 'fartlek', 8)]]), 'fartlek 8'],
    ['looks no further than next week', weeks(['2026-03-16', [added('2026-03-17', 'intervals', 10)]]), null],
  ])('%s', (_name, editsByWeek, title) => {
    expect(nextKeySession(makePlan(), context, editsByWeek, today)?.title ?? null).toBe(title);
  });

  it('takes the first key run of the generated week', () => {
    expect(nextKeySession(examplePlan, context, new Map(), '2026-02-11')).toEqual({
      date: '2026-02-12',
      title: 'Marathon pace 2×3 km / 1 km easy @ MP',
    });
  });
});
