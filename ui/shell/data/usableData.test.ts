import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan, makeRace } from '../../engine/plan/fixtures';
import type { DailyHealth, FitnessTest, Goal, Session, WeekEdits } from '../../engine/types';
import type { Plan } from '../../engine/types';
import { addLeftOut, usableHealth, usableIgnored, usablePlan, usableTests, usableWeekEdits } from './usableData';

const stored = (plan: Plan, unreadable = { races: 0, goals: 0, blocks: 0, commute: 0 }) => ({ plan, unreadable });

const byDate = (date: string): Goal => ({ kind: 'longTerm', id: `g ${date}`, label: 'Sub 40', distanceM: 10000, targetTimeS: 2400, byDate: date });
const added = (date: string, plannedDate = date) => ({ id: `a ${date}`, date, plannedDate }) as Session;

describe('usable records', () => {
  it('keeps a sound plan as the same object', () => {
    const plan = makePlan({ races: [makeRace({ date: '2099-12-31' })], goals: [byDate('1900-01-01')], blocks: [makeBlock()] });
    expect(usablePlan(stored(plan))).toEqual({ value: plan, leftOut: {} });
    expect(usablePlan(stored(plan)).value).toBe(plan);
  });

  it('leaves out races, goals, blocks and commute weeks dated outside the page calendar', () => {
    const sound = makeRace({ id: 'sound', date: '2026-10-04' });
    const plan = makePlan({
      races: [makeRace({ id: 'far', date: '9999-12-31' }), sound, makeRace({ id: 'day 30', date: '2026-02-30' })],
      goals: [byDate('0000-01-01'), byDate('2027-01-01'), { kind: 'race', id: 'r', label: 'A', raceId: 'far', targetTimeS: 1 }],
      blocks: [makeBlock({ id: 'year 0', startWeek: '0000-01-03' }), makeBlock({ id: 'tuesday', startWeek: '2026-03-03' }), makeBlock({ id: 'ok', startWeek: '2026-03-02' })],
      commute: { kmPerWeek: 20, exceptions: { '2026-03-02': 0, '9999-12-27': 5 } },
    });
    const { value, leftOut } = usablePlan(stored(plan, { races: 1, goals: 0, blocks: 0, commute: 2 }));
    expect(leftOut).toEqual({ race: 3, goal: 1, block: 2, commute: 3 });
    expect(value.races).toEqual([sound]);
    expect(value.goals.map((goal) => goal.id)).toEqual(['g 2027-01-01', 'r']);
    expect(value.blocks.map((block) => block.id)).toEqual(['ok']);
    expect(value.commute).toEqual({ kmPerWeek: 20, exceptions: { '2026-03-02': 0 } });
  });

  it('keeps the plan object and counts the rows the core could not read', () => {
    const plan = makePlan({ races: [makeRace()] });
    const { value, leftOut } = usablePlan(stored(plan, { races: 1, goals: 1, blocks: 0, commute: 0 }));
    expect(value).toBe(plan);
    expect(leftOut).toEqual({ race: 1, goal: 1 });
  });

  it('leaves out weeks the core could not read, and weeks, added sessions and moves dated outside the page calendar', () => {
    const sound: WeekEdits = { weekStart: '2026-03-02', sessions: { s1: { date: '2026-03-03' }, s2: { deleted: true } }, added: [added('2026-03-04')] };
    const weeks: (WeekEdits | null)[] = [
      { weekStart: '0000-01-03', sessions: {}, added: [] },
      null,
      sound,
      {
        weekStart: '2026-03-09',
        sessions: { moved: { date: '9999-12-31' }, kept: { km: 5 } },
        added: [added('0000-01-01'), added('2026-03-10'), added('2026-03-11', '2026-02-30')],
      },
    ];
    const { value, leftOut } = usableWeekEdits(weeks);
    expect(leftOut).toEqual({ weekEdit: 5 });
    expect(value[0]).toBe(sound);
    expect(value[1]).toEqual({ weekStart: '2026-03-09', sessions: { kept: { km: 5 } }, added: [added('2026-03-10')] });
    expect(usableWeekEdits([sound])).toEqual({ value: [sound], leftOut: {} });
  });

  it('leaves out fitness tests, health days and ignored findings the core could not read or dated outside the page calendar', () => {
    const test = (date: string) => ({ id: date, date, distanceM: 5000, durationS: 1200 }) as FitnessTest;
    const day = (date: string) => ({ date }) as DailyHealth;
    expect(usableTests([test('0000-01-01'), null, test('2026-03-01')])).toEqual({ value: [test('2026-03-01')], leftOut: { test: 2 } });
    expect(usableHealth([day('2026-03-01'), day('9999-12-31'), null])).toEqual({ value: [day('2026-03-01')], leftOut: { healthDay: 2 } });
    expect(usableIgnored(['a', null])).toEqual({ value: ['a'], leftOut: { ignoredFinding: 1 } });
    const days = [day('2026-03-01')];
    expect(usableHealth(days).value).toBe(days);
    // A damaged value is read as missing, the day kept.
    expect(usableHealth([{ ...day('2026-03-02'), restingHr: 500, sleepS: 25_000 }]).value).toEqual([{ date: '2026-03-02', restingHr: null, sleepS: 25_000 }]);
  });

  it('adds counts kind by kind', () => {
    expect([{ activity: 2 }, { race: 1, activity: 0 }, {}, { activity: 1, test: 0 }].reduce(addLeftOut, {})).toEqual({ activity: 3, race: 1 });
  });
});
