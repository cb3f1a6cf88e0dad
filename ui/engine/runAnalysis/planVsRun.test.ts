import { describe, expect, it } from 'vitest';
import { makeActivity } from '../activities/activityFixtures';
import { run } from '../checks/sessionFixtures';
import { paceMid, zonePace } from '../paces/paces';
import type { Session, Workout } from '../types';
import { workoutTotals } from '../workouts/workout';
import { lap, parsedRun, runOf } from './fixtures';
import { comparePlanToRun } from './planVsRun';

const vdot = 50;
const mid = (zone: 'E' | 'T' | 'I' | 'R') => paceMid(zonePace(zone, vdot));
const done = (km: number, movingTimeS = 3000) => makeActivity({ id: 'a1', distanceM: km * 1000, movingTimeS });
/** A file whose pace-zone time is exactly `seconds` at the zone's middle pace (the first 4 s count nowhere). */
const fileAt = (zone: 'E' | 'T' | 'I', seconds: number) => parsedRun(runOf([{ seconds: seconds + 4, paceS: mid(zone) }]));

/** A run whose planned distance is exactly the workout's, so its distance note reads "as planned". */
function structured(workout: Workout, fields: Partial<Session> = {}): { session: Session; activity: ReturnType<typeof done> } {
  const km = workoutTotals(workout, vdot).distanceM / 1000;
  return { session: run(1, 'threshold', km, { workout, ...fields }), activity: done(km) };
}

describe('comparePlanToRun: distance', () => {
  it.each([
    [8.4, 'warning', 'Shorter than planned: 8.4 of 10.0 km (−16 %).'],
    [8.5, 'good', 'Distance as planned (−15 %).'],
    [9.99, 'good', 'Distance as planned (0 %).'],
    [10, 'good', 'Distance as planned (0 %).'],
    [10.01, 'good', 'Distance as planned (+0 %).'],
    [11.5, 'good', 'Distance as planned (+15 %).'],
    [11.56, 'info', 'Longer than planned: 11.6 vs 10.0 km (+16 %).'],
  ])('a planned 10 km run as %s km gives a %s note', (km, kind, text) => {
    expect(comparePlanToRun(run(1, 'easy', 10), done(km), null, vdot).notes).toEqual([{ kind, text }]);
  });

  it('gives no distance note to a session of 0 km', () => {
    expect(comparePlanToRun(run(1, 'easy', 0, { durationS: 1800 }), done(5), null, vdot).notes).toEqual([]);
  });
});

describe('comparePlanToRun: quality', () => {
  const threshold: Workout = { steps: [{ kind: 'warmup', zone: 'E', durationS: 600 }, { kind: 'work', zone: 'T', durationS: 1200 }] };

  it.each([
    [600, 'warning', 'Less quality than planned: 10′ at threshold pace or faster, 20′ planned.'],
    [899, 'warning', 'Less quality than planned: 15′ at threshold pace or faster, 20′ planned.'],
    [900, 'good', 'Quality as planned: 15′ at threshold pace or faster (20′ planned).'],
    [1800, 'good', 'Quality as planned: 30′ at threshold pace or faster (20′ planned).'],
    [1801, 'info', 'More quality than planned: 30′ at threshold pace or faster, 20′ planned.'],
  ])('%i s at threshold pace or faster against 20 minutes planned gives a %s note', (seconds, kind, text) => {
    const { session, activity } = structured(threshold);
    const result = comparePlanToRun(session, activity, fileAt('T', seconds), vdot);
    expect(result.notes).toEqual([{ kind: 'good', text: 'Distance as planned (0 %).' }, { kind, text }]);
    expect(result.qualityZone).toBe('T');
    expect(result.done.qualityS).toBe(seconds);
  });

  it('counts the quality zone and every faster zone: interval time counts for a threshold plan', () => {
    const { session, activity } = structured(threshold);
    expect(comparePlanToRun(session, activity, fileAt('I', 1200), vdot).notes[1].kind).toBe('good');
  });

  it.each([
    ['6 minutes in a 30-minute run', 360, 1800, 'An easy day run harder than planned: 6′ at marathon pace or faster.'],
    ['5 minutes in a 30-minute run (300 s is the limit)', 300, 1800, null],
    ['6 minutes in a 40-minute run (15 % of 2400 s is the limit)', 360, 2400, null],
    ['6 minutes and 1 s in a 40-minute run', 361, 2400, 'An easy day run harder than planned: 6′ at marathon pace or faster.'],
  ])('an easy day with %s', (_name, seconds, movingTimeS, text) => {
    const result = comparePlanToRun(run(1, 'easy', 6), done(6, movingTimeS), fileAt('T', seconds), vdot);
    expect(result.qualityZone).toBeNull();
    expect(result.notes.slice(1)).toEqual(text ? [{ kind: 'warning', text }] : []);
  });

  it('treats planned quality under 120 s as an easy day and 120 s as a quality day', () => {
    const strides = (n: number): Workout => ({
      steps: [{ kind: 'steady', zone: 'E', durationS: 1800 }, { kind: 'repeat', times: n, steps: [{ kind: 'work', zone: 'R', durationS: 20 }] }],
    });
    const short = structured(strides(5));
    expect(comparePlanToRun(short.session, short.activity, fileAt('E', 1800), vdot).notes).toHaveLength(1);
    const enough = structured(strides(6));
    expect(comparePlanToRun(enough.session, enough.activity, fileAt('E', 1800), vdot).notes[1]).toEqual({
      kind: 'warning',
      text: 'Less quality than planned: 0′ at repetition pace or faster, 2′ planned.',
    });
  });

  it('has no quality note without a file', () => {
    const { session, activity } = structured(threshold);
    const result = comparePlanToRun(session, activity, null, vdot);
    expect(result.notes).toHaveLength(1);
    expect(result.done.qualityS).toBeNull();
    expect(result.zones).toBeNull();
  });
});

describe('comparePlanToRun: reps and hills', () => {
  const intervals: Workout = {
    steps: [{ kind: 'repeat', times: 4, steps: [{ kind: 'work', zone: 'I', distanceM: 1000 }, { kind: 'recovery', zone: 'jog', durationS: 60 }] }],
  };
  const i = zonePace('I', vdot);
  const paceOf = { on: mid('I'), fast: i.fast - 10, slow: i.slow + 10 };
  const lapsFor = (verdicts: (keyof typeof paceOf)[]) => verdicts.flatMap((v) => [lap(1000, paceOf[v]), lap(200, 60)]);

  it.each([
    [['on', 'on', 'on', 'on'], 'good', 'Every rep on target pace (4 of 4).'],
    [['on', 'on', 'on', 'fast'], 'info', '3 of 4 reps on target, 1 faster.'],
    [['on', 'on', 'slow', 'slow'], 'info', '2 of 4 reps on target, 2 slower.'],
    [['on', 'fast', 'fast', 'slow'], 'warning', '1 of 4 reps on target, 2 faster, 1 slower.'],
  ] as const)('reps %j give a %s note', (verdicts, kind, text) => {
    const { session, activity } = structured(intervals, { type: 'intervals' });
    const notes = comparePlanToRun(session, activity, parsedRun([], lapsFor([...verdicts])), vdot).notes;
    expect(notes.at(-1)).toEqual({ kind, text });
  });

  it('never gives a hill workout a quality note and always ends with the hill note', () => {
    const hills: Workout = {
      steps: [{ kind: 'warmup', zone: 'E', durationS: 900 }, { kind: 'repeat', times: 8, steps: [{ kind: 'work', zone: 'hill', durationS: 60 }, { kind: 'recovery', zone: 'jog', durationS: 90 }] }],
    };
    const { session, activity } = structured(hills, { type: 'hills' });
    for (const file of [null, fileAt('T', 1200)]) {
      expect(comparePlanToRun(session, activity, file, vdot).notes).toEqual([
        { kind: 'good', text: 'Distance as planned (0 %).' },
        { kind: 'info', text: "Hill efforts are run by effort: their pace isn't compared." },
      ]);
    }
  });
});

describe('comparePlanToRun: totals and zone rows', () => {
  it('rounds the totals and keeps the zone rows with a minute on either side', () => {
    const workout: Workout = {
      steps: [{ kind: 'warmup', zone: 'E', durationS: 600 }, { kind: 'work', zone: 'T', durationS: 1200 }, { kind: 'cooldown', zone: 'M', durationS: 59 }],
    };
    const session = run(1, 'threshold', 5, { workout, load: 62 });
    const activity = makeActivity({ distanceM: 6049, movingTimeS: 1900, relativeEffort: 70.5 });
    const result = comparePlanToRun(session, activity, fileAt('T', 1150), vdot);
    const plannedM = workoutTotals(workout, vdot).distanceM;
    expect(result.planned).toEqual({ km: Math.round(plannedM / 100) / 10, durationS: 1859, load: 62, qualityS: 1259 });
    expect(result.done).toEqual({ km: 6, durationS: 1900, load: 71, qualityS: 1150 });
    expect(result.qualityZone).toBe('M');
    expect(result.zones).toEqual([
      { zone: 'E', plannedS: 600, doneS: 0 },
      { zone: 'T', plannedS: 1200, doneS: 1150 },
    ]);
  });
});
