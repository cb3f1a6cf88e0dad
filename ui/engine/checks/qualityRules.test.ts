import { describe, expect, it } from 'vitest';
import type { Session } from '../types';
import { longDurationFindings, qualityCapFindings } from './qualityRules';
import { monday, run, workMetres } from './sessionFixtures';

describe('quality cap', () => {
  // 50 km of running: the session itself and easy km to fill the week.
  const week = (session: Session, extra: Session[] = []) => [run(0, 'easy', 50 - session.km), session, ...extra];
  const threshold = (reps: number, metres: number) => run(1, 'threshold', 14, { workout: workMetres('T', reps, metres) });

  it.each<[string, Session[], string[]]>([
    ['5.5 km of threshold work in a 50 km week (cap 5)', week(threshold(11, 500)), []],
    ['6 km of threshold work', week(threshold(3, 2000)), ['info Threshold (Tuesday): 6 km of threshold work']],
    ['6.5 km of threshold work', week(threshold(13, 500)), ['warning Threshold (Tuesday): 6.5 km of threshold work']],
    ['5 km of intervals (cap 4)', week(run(1, 'intervals', 12, { workout: workMetres('I', 5, 1000) })), ['info Intervals (Tuesday): 5 km of interval work']],
    ['a fitness test', week(run(1, 'test', 12, { workout: workMetres('T', 3, 2000) })), []],
    ['a week with a race', week(threshold(3, 2000), [run(6, 'race', 5)]), []],
    ['a week under 20 km', [threshold(3, 2000), run(0, 'easy', 5.9)], []],
    [
      'work steps given by time',
      week(run(1, 'threshold', 14, { workout: { steps: [{ kind: 'work', zone: 'T', durationS: 2400 }] } })),
      [],
    ],
  ])('%s', (_, sessions, expected) => {
    expect(qualityCapFindings(monday, sessions, 50).map((f) => `${f.severity} ${f.title}`)).toEqual(expected);
  });

  it('checks each capped zone of a session in order', () => {
    const mixed = run(1, 'intervals', 20, {
      workout: { steps: [...workMetres('I', 6, 1000).steps, ...workMetres('T', 4, 1500).steps, ...workMetres('R', 1, 400).steps] },
    });
    expect(qualityCapFindings(monday, week(mixed), 50).map((f) => f.id)).toEqual([`${mixed.id}:T`, `${mixed.id}:I`].map((id) => `quality-cap:${id}`));
  });

  it('quotes the cap and the week', () => {
    const session = threshold(3, 2000);
    expect(qualityCapFindings(monday, week(session), 50)).toEqual([
      {
        id: `quality-cap:${session.id}:T`,
        rule: 'quality-cap',
        severity: 'info',
        title: 'Threshold (Tuesday): 6 km of threshold work',
        detail: "Daniels' rule of thumb for one session is ≤ 10 % of the week: 5 km in a 50 km week.",
        fix: 'Cut the main set to about 5 km, or plan it in a higher-volume week.',
        weekStart: monday,
        sessionId: session.id,
      },
    ]);
  });
});

describe('long duration', () => {
  const long = (minutes: number, km = 26) => run(6, 'long', km, { durationS: minutes * 60 });

  it.each<[string, Session, number, string[]]>([
    ['156 minutes under a 150 limit', long(156), 150, [`long-duration:${monday}:run:6:long`]],
    ['155 minutes under a 150 limit', long(155), 150, []],
    ['a 160-minute easy run', run(6, 'easy', 26, { durationS: 9600 }), 150, []],
  ])('%s', (_, session, limit, ids) => {
    expect(longDurationFindings(monday, [session], limit).map((f) => f.id)).toEqual(ids);
  });

  it.each<[number, number, string, string]>([
    [150, 156, 'Rule of thumb: keep long runs under 150 minutes; beyond that, the extra time adds fatigue faster than fitness.', 'Shorten it to about 25 km.'],
    [180, 200, 'Rule of thumb: keep long runs under 180 minutes even in a marathon build; beyond that, the extra time adds fatigue faster than fitness.', 'Shorten it to about 23.5 km.'],
  ])('under a limit of %i minutes', (limit, minutes, detail, fix) => {
    const session = long(minutes);
    expect(longDurationFindings(monday, [session], limit)).toEqual([
      {
        id: `long-duration:${session.id}`,
        rule: 'long-duration',
        severity: 'info',
        title: `Long run (Sunday) takes about ${minutes} minutes`,
        detail,
        fix,
        weekStart: monday,
        sessionId: session.id,
      },
    ]);
  });
});
