import { describe, expect, it } from 'vitest';
import { makeActivity } from '../../engine/activities/activityFixtures';
import { blockEndWeek } from '../../engine/library/planLibraryPlacement';
import { makeBlock, makePlan, makeRace } from '../../engine/plan/fixtures';
import { currentWeeklyKm, planProposal, proposalReason, proposedPlanChange } from './planProposal';

// A Wednesday; this week's Monday is 2 March.
const today = '2026-03-04';
const run = (date: string, km: number, sport: 'run' | 'ride' = 'run') =>
  makeActivity({ id: `${date}-${sport}`, startLocal: `${date}T07:00:00`, sport, distanceM: km * 1000, movingTimeS: km * 330 });

describe('current weekly volume', () => {
  it('is the mean run km of the four weeks before this one, a week without runs counting 0', () => {
    const activities = [
      run('2026-03-02', 30), // this week: not counted
      run('2026-02-24', 20.4),
      run('2026-02-26', 20),
      run('2026-02-18', 40.2),
      run('2026-02-10', 60, 'ride'),
      run('2026-01-27', 50), // five weeks back: not counted
    ];
    expect(currentWeeklyKm(activities, today)).toBe(20); // (40.4 + 40.2 + 0 + 0) / 4 = 20.15
  });

  it('is none without runs in those weeks', () => {
    expect(currentWeeklyKm([run('2026-03-03', 12)], today)).toBeNull();
  });
});

describe('the plan proposal', () => {
  const proposalFor = (raceDate: string, fields: { targetS?: number; activities?: ReturnType<typeof run>[] } = {}) =>
    planProposal({
      plan: makePlan({ races: [makeRace({ id: 'r1', name: 'City Marathon', date: raceDate })] }),
      raceId: 'r1',
      distance: 'marathon',
      targetS: fields.targetS ?? null,
      activities: fields.activities ?? [],
      today,
    });

  it.each([
    ['2026-05-03', { kind: 'tooClose', weeksToRace: 9 }],
    ['2026-05-10', { kind: 'plan', weeks: 10 }],
    ['2026-09-27', { kind: 'plan', weeks: 24 }],
  ])('for a race on %s: %o', (date, expected) => {
    expect(proposalFor(date)).toMatchObject(expected);
  });

  it('has no race without a chosen race in the plan', () => {
    expect(planProposal({ plan: makePlan(), raceId: 'gone', distance: '5k', targetS: null, activities: [], today })).toEqual({
      kind: 'noRace',
    });
  });

  it('suggests the peak from the current volume, or from the target time when there is one', () => {
    const activities = ['2026-02-23', '2026-02-16', '2026-02-09', '2026-02-02'].map((date) => run(date, 40));
    expect(proposalFor('2026-06-28', { activities })).toMatchObject({
      weeks: 17, currentKm: 40, peak: { km: 50, reason: '30 % above your current volume' },
    });
    expect(proposalFor('2026-06-28', { activities, targetS: 12_600 })).toMatchObject({
      peak: { km: 60, reason: 'typical peak for your goal time (rule of thumb)' },
    });
  });

  it.each([
    ['typical peak for your goal time (rule of thumb)', 'typical peak for your goal time, a rule of thumb'],
    [
      'typical peak for your goal time (rule of thumb), capped at 60 % above your current 30 km/week',
      'typical peak for your goal time, a rule of thumb, capped at 60 % above your current 30 km/week',
    ],
    ['a moderate default', 'a moderate default'],
  ])('reads the reason "%s" as "%s"', (reason, shown) => {
    expect(proposalReason(reason)).toBe(shown);
  });

  it('lays out the library plan up to race week and a recovery block after it, trimming a run block it meets', () => {
    const old = makeBlock({ id: 'old', startWeek: '2026-02-02', weeks: 12 });
    const ride = makeBlock({ id: 'ride', lane: 'ride', startWeek: '2026-02-02', weeks: 30 });
    const race = makeRace({ id: 'r1', date: '2026-06-28' });
    const plan = makePlan({ races: [race], blocks: [old, ride] });
    const proposal = planProposal({ plan, raceId: 'r1', distance: 'marathon', targetS: null, activities: [], today });
    if (proposal.kind !== 'plan') throw new Error('no plan proposed');
    const change = proposedPlanChange(plan, proposal);
    expect(change.before).toEqual([old]);
    const [head, ...added] = change.after;
    expect(head).toMatchObject({ id: 'old', startWeek: '2026-02-02', weeks: 4 });
    expect(added[0].startWeek).toBe('2026-03-02');
    expect(added.at(-2)).toMatchObject({ kind: 'taper', name: 'Marathon · Taper' });
    expect(blockEndWeek(added.at(-2)!)).toBe('2026-06-29');
    expect(added.at(-1)).toMatchObject({ kind: 'recovery', startWeek: '2026-06-29', weeks: 3 });
  });
});
