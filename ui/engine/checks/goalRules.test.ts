import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import type { Block, ConsistencyGoal, LongTermGoal, Plan, Race, RaceGoal } from '../types';
import { goalFindings } from './goalRules';
import type { PlanCheckContext } from './planWeeks';

const today = '2026-03-04';

describe('goal without a race', () => {
  const longTerm: LongTermGoal = { kind: 'longTerm', id: 'g1', label: 'Sub 3', distanceM: 42_195, targetTimeS: 10_800, byDate: '2026-10-31' };
  const raceGoal = (targetTimeS: number): RaceGoal => ({ kind: 'race', id: 'g2', label: 'Spring', raceId: 'r1', targetTimeS });
  const check = (race: Partial<Race> | null, targetTimeS = 10_700) =>
    goalFindings(makePlan({ races: race ? [makeRace(race)] : [], goals: [longTerm, raceGoal(targetTimeS)] }), longTerm, { today }).map((f) => f.id);

  it.each<[string, Partial<Race> | null, number, string[]]>([
    ['an upcoming marathon aiming faster', {}, 10_700, []],
    ['an upcoming marathon aiming at the same time', {}, 10_800, []],
    ['a race goal aiming slower', {}, 10_900, ['goal-no-race:g1']],
    ['a race 495 m off the distance', { distanceM: 41_700 }, 10_700, []],
    ['a race 500 m off the distance', { distanceM: 41_695 }, 10_700, ['goal-no-race:g1']],
    ['a race without distance', { distanceM: null }, 10_700, ['goal-no-race:g1']],
    ['a race after the goal date', { date: '2026-11-01' }, 10_700, ['goal-no-race:g1']],
    ['a past race', { date: '2026-03-01' }, 10_700, ['goal-no-race:g1']],
    ['a race goal whose race is gone', null, 10_700, ['goal-no-race:g1']],
  ])('%s', (_, race, targetTimeS, ids) => {
    expect(check(race, targetTimeS)).toEqual(ids);
  });

  it('suggests adding a race before the goal date', () => {
    expect(goalFindings(makePlan({ goals: [longTerm] }), longTerm, { today })).toEqual([
      {
        id: 'goal-no-race:g1',
        rule: 'goal-no-race',
        severity: 'info',
        title: 'No race planned yet for “Sub 3”',
        detail: 'Long-term goal (by 31 Oct 2026) with no target race on the plan yet.',
        fix: "Add a target race before 31 Oct 2026 when you're ready.",
        goalId: 'g1',
      },
    ]);
  });
});

describe('consistency', () => {
  const goal = (fields: Partial<ConsistencyGoal> = {}): ConsistencyGoal => ({ kind: 'consistency', id: 'g1', label: '40 a week', lane: 'run', minWeeklyKm: 40, ...fields });
  const check = (blocks: Block[], g = goal(), plan: Partial<Plan> = {}) => goalFindings(makePlan({ blocks, ...plan }), g, { today });

  it('reports each run of low weeks outside rest blocks', () => {
    const blocks = [
      makeBlock({ id: 'a', kind: 'base', startWeek: '2026-03-02', weeks: 4, startKm: 30, peakKm: 45 }),
      makeBlock({ id: 'r', kind: 'recovery', startWeek: '2026-03-30', weeks: 1, startKm: 20, peakKm: 20 }),
      makeBlock({ id: 'b', kind: 'maintenance', startWeek: '2026-04-13', weeks: 2, startKm: 38, peakKm: 40 }),
    ];
    const findings = check(blocks);
    expect(findings.map((f) => f.id)).toEqual(['consistency:g1:2026-03-02', 'consistency:g1:2026-04-13']);
    expect(findings[0]).toEqual({
      id: 'consistency:g1:2026-03-02',
      rule: 'consistency',
      severity: 'warning',
      title: 'Below “40 a week”',
      detail: '2 Mar 2026 – 15 Mar 2026 is planned under 40 km/week outside recovery or taper.',
      fix: "Raise those weeks to 40 km, or mark the block as recovery if that's the intent.",
      weekStart: '2026-03-02',
      goalId: 'g1',
    });
    // The maintenance block's second week reaches 40 km and meets the goal.
    expect(findings[1].detail).toBe('13 Apr 2026 – 19 Apr 2026 is planned under 40 km/week outside recovery or taper.');
  });

  it('counts the commute in the ride lane and skips past weeks', () => {
    const ride = makeBlock({ lane: 'ride', kind: 'cycling', startWeek: '2026-02-16', weeks: 6, startKm: 60, peakKm: 60 });
    const g = goal({ lane: 'ride', minWeeklyKm: 100 });
    expect(check([ride], g, { commute: { kmPerWeek: 50, exceptions: {} } })).toEqual([]);
    expect(check([ride], g, { commute: { kmPerWeek: 50, exceptions: { '2026-03-09': 30 } } }).map((f) => f.id)).toEqual(['consistency:g1:2026-03-09']);
  });

  it('finds nothing in a plan without an end', () => {
    expect(check([])).toEqual([]);
  });
});

describe('marathon goal fit and long runs', () => {
  // City Marathon on 3 May 2026; the 16 build weeks run from 5 Jan to 26 Apr.
  const goal: RaceGoal = { kind: 'race', id: 'g1', label: 'Sub 3', raceId: 'r1', targetTimeS: 10_800 };
  const build = (peakKm: number) => makeBlock({ id: 'b', name: 'Build', startWeek: '2026-01-05', weeks: 16, startKm: 60, peakKm });
  const longWeeks = (...mondays: string[]) => (km: number) => (monday: string) => (mondays.includes(monday) ? km : 20);
  const check = (blocks: Block[], context: Partial<PlanCheckContext> = {}, race: Partial<Race> = {}) =>
    goalFindings(makePlan({ blocks, races: [makeRace(race)], goals: [goal] }), goal, { today: '2025-12-01', ...context });
  const detail = (peak: number, runs = '') =>
    `Peak ${peak} km/week in the 16 weeks before City Marathon; runners targeting 3:00:00 typically peak around 90 km/week (rule of thumb, not a guarantee).${runs}`;

  it('reports a fitting volume as info without a fix', () => {
    expect(check([build(90)])).toEqual([
      { id: 'goal-fit:g1', rule: 'goal-fit', severity: 'info', title: 'Volume fits “Sub 3”', detail: detail(90), weekStart: '2026-04-27', raceId: 'r1', goalId: 'g1' },
    ]);
  });

  it.each<[string, Block[], string, string]>([
    ['a low peak block', [build(85)], detail(85), 'Raise the peak of “Build” towards 90 km, or extend the volume phase.'],
    ['no blocks at all', [], detail(0), 'Raise the peak of your build towards 90 km, or extend the volume phase.'],
  ])('warns about %s', (_, blocks, expectedDetail, fix) => {
    expect(check(blocks)).toEqual([
      {
        id: 'goal-fit:g1',
        rule: 'goal-fit',
        severity: 'warning',
        title: 'Peak volume may be low for “Sub 3”',
        detail: expectedDetail,
        fix,
        weekStart: '2026-04-27',
        raceId: 'r1',
        goalId: 'g1',
      },
    ]);
  });

  it('notes the long runs of a race once when two goals share it', () => {
    const second: RaceGoal = { ...goal, id: 'g2', label: 'Enjoy it' };
    const plan = makePlan({ blocks: [build(90)], races: [makeRace()], goals: [goal, second] });
    const context = { today: '2025-12-01', longestRunKm: longWeeks('2026-04-06')(32) };
    expect(goalFindings(plan, goal, context).map((f) => f.id)).toEqual(['goal-fit:g1', 'long-runs-32:g1']);
    expect(goalFindings(plan, second, context).map((f) => f.id)).toEqual(['goal-fit:g2']);
  });

  it('uses actual km of past build weeks', () => {
    const findings = check([build(80)], { today: '2026-03-04', actualRunKm: new Map([['2026-02-16', 91]]) });
    expect(findings[0].title).toBe('Volume fits “Sub 3”');
  });

  it.each<[string, Partial<PlanCheckContext>, string, string[]]>([
    ['two weeks with 32 km', { longestRunKm: longWeeks('2026-03-30', '2026-04-06')(32) }, ' 2 runs of 32 km or more in those weeks.', ['goal-fit:g1']],
    ['a week of 31.75 km counts', { longestRunKm: longWeeks('2026-03-30', '2026-04-06')(31.75) }, ' 2 runs of 32 km or more in those weeks.', ['goal-fit:g1']],
    ['one week with 32 km', { longestRunKm: longWeeks('2026-04-06')(32) }, ' 1 run of 32 km or more in those weeks.', ['goal-fit:g1', 'long-runs-32:g1']],
    ['none over 31.7 km', { longestRunKm: longWeeks('2026-04-06')(31.7) }, ' 0 runs of 32 km or more in those weeks.', ['goal-fit:g1', 'long-runs-32:g1']],
    ['race week does not count', { longestRunKm: longWeeks('2026-04-27', '2026-04-20')(35) }, ' 1 run of 32 km or more in those weeks.', ['goal-fit:g1', 'long-runs-32:g1']],
    [
      'a key distance of 30 km at easy pace',
      { keyLongKm: 30, longestRunKm: longWeeks('2026-03-30', '2026-04-06')(29.75) },
      ' 2 runs of 32 km or 3 h (30 km at your easy pace) or more in those weeks.',
      ['goal-fit:g1'],
    ],
    ['no longest runs given', {}, '', ['goal-fit:g1']],
  ])('counts long runs: %s', (_, context, runs, ids) => {
    const findings = check([build(90)], context);
    expect(findings.map((f) => f.id)).toEqual(ids);
    expect(findings[0].detail).toBe(detail(90, runs));
  });

  it.each<[string, Partial<PlanCheckContext>, string, string, string]>([
    [
      'no long run of 32 km',
      { longestRunKm: () => 25 },
      'No long runs of 32 km+ before City Marathon',
      'Across 85 studies, more runs of 32 km or more in the pre-marathon block went with faster marathons, and published plans converge on a longest run of 30–32 km. The plan has 0 in the 16 weeks before the race.',
      'Plan at least 2 long runs of 32+ km in the build (raise the build\'s peak, or override a long-run week).',
    ],
    [
      'one long run at a key distance of 29 km',
      { keyLongKm: 29, longestRunKm: longWeeks('2026-04-06')(29) },
      'Only 1 long run of 29 km+ (3 h) before City Marathon',
      'Across 85 studies, more runs of 32 km or more in the pre-marathon block went with faster marathons, and published plans converge on a longest run of 30–32 km. At your easy pace 3 hours is 29 km, so that counts. The plan has 1 in the 16 weeks before the race.',
      'Plan at least 2 long runs of 29+ km in the build (raise the build\'s peak, or override a long-run week).',
    ],
  ])('long-runs-32 for %s', (_, context, title, expectedDetail, fix) => {
    expect(check([build(90)], context)[1]).toEqual({
      id: 'long-runs-32:g1',
      rule: 'long-runs-32',
      severity: 'info',
      title,
      detail: expectedDetail,
      fix,
      weekStart: '2026-04-27',
      raceId: 'r1',
      goalId: 'g1',
    });
  });

  it.each<[string, Partial<Race>]>([
    ['a half marathon', { distanceM: 21_097.5 }],
    ['a past marathon', { date: '2025-11-30' }],
  ])('says nothing for %s', (_, race) => {
    expect(check([build(60)], { longestRunKm: () => 0 }, race)).toEqual([]);
  });
});
