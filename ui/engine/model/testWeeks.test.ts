import { describe, expect, it } from 'vitest';
import { addWeeks } from '../dates/dates';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import { blockEnd } from '../plan/plan';
import { scheduleTestWeeks } from './testWeeks';
import type { Block, BlockKind } from '../types';

const today = '2026-03-04';
const monday = '2026-03-02';
const week = (n: number) => addWeeks(monday, n);
const build = (fields: Partial<Block> = {}) => makeBlock({ kind: 'build', startWeek: monday, weeks: 12, ...fields });

describe('scheduleTestWeeks', () => {
  it.each([
    ['no cutback among weeks 4 to 6 takes the latest, then 11', { cutbackEvery: 4 }, [6, 11]],
    ['a cutback week among the candidates is taken first', { cutbackEvery: 3 }, [5, 11]],
  ])('%s', (_, fields, weeks) => {
    const block = build(fields);
    expect(scheduleTestWeeks(makePlan({ blocks: [block] }), [], today, blockEnd(block))).toEqual(weeks.map(week));
  });

  it('moves a test away from a week set to 0 km', () => {
    const block = build({ cutbackEvery: 4, overrides: { '6': 0 } });
    expect(scheduleTestWeeks(makePlan({ blocks: [block] }), [], today, blockEnd(block))).toEqual([week(5), week(11)]);
  });

  it('never tests in a race week or the week before it', () => {
    const block = build();
    const race = makeRace({ date: addWeeks('2026-03-08', 6) });
    expect(scheduleTestWeeks(makePlan({ blocks: [block], races: [race] }), [], today, blockEnd(block))).toEqual([week(4), week(10)]);
  });

  it.each<BlockKind>(['recovery', 'taper', 'offSeason', 'returnToRun'])('never tests in a %s block', (kind) => {
    const block = build({ kind });
    expect(scheduleTestWeeks(makePlan({ blocks: [block] }), [], today, blockEnd(block))).toEqual([]);
  });

  it('searches on from seven weeks when the candidates have no block', () => {
    const later = build({ startWeek: week(9), weeks: 2 });
    expect(scheduleTestWeeks(makePlan({ blocks: [later] }), [], today, blockEnd(later))).toEqual([week(9)]);
  });

  it('counts from a test or result that lies ahead of today', () => {
    const block = build({ weeks: 16 });
    const plan = makePlan({ blocks: [block], races: [makeRace({ lane: 'ride', date: week(12) })] });
    const tests = [{ id: 't', date: '2026-03-19', distanceM: 7000, durationS: 1800 }];
    expect(scheduleTestWeeks(plan, tests, today, blockEnd(block))).toEqual([week(8), week(14)]);
  });

  it('stops at the end date', () => {
    const block = build({ weeks: 30 });
    expect(scheduleTestWeeks(makePlan({ blocks: [block] }), [], today, week(12))).toEqual([week(6), week(12)]);
  });
});

describe('the anchor of the schedule', () => {
  const block = build({ weeks: 20 });
  const plan = (races: ReturnType<typeof makeRace>[]) => makePlan({ blocks: [block], races });

  it.each([
    ['a run race with a result ahead of today', [makeRace({ id: 'x', distanceM: 10_000, resultTimeS: 2400, date: week(3) })], [week(9), week(15), week(19)]],
    ['a race without a result does not count', [makeRace({ id: 'x', distanceM: 10_000, date: '2026-09-06' })], [week(6), week(12), week(18)]],
    ['a result after the end date does not count', [makeRace({ id: 'x', distanceM: 10_000, resultTimeS: 2400, date: '2026-12-06' })], [week(6), week(12), week(18)]],
  ])('%s', (_, races, weeks) => {
    expect(scheduleTestWeeks(plan(races), [], today, blockEnd(block))).toEqual(weeks);
  });
});
