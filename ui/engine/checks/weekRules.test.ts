import { describe, expect, it } from 'vitest';
import { addDays } from '../dates/dates';
import type { Session } from '../types';
import { dayOf, monday, other, run } from './sessionFixtures';
import { editVolumeFindings, loadBeforeKeyFindings, longShareFindings, noRestFindings, runSpikeFindings } from './weekRules';

describe('long share', () => {
  // A long run on Sunday and the rest of the week as easy runs.
  const week = (weekKm: number, longKm: number, extra: Session[] = []) => [run(2, 'easy', weekKm - longKm), ...extra, run(6, 'long', longKm)];

  it.each<[string, Session[], number, string[]]>([
    ['12 km of a 29 km week', week(29, 12), 0.33, []],
    ['12 km of a 30 km week', week(30, 12), 0.33, ['info Long run is 40% of the week']],
    ['12 km of a 30 km week under a note of 0.4', week(30, 12), 0.4, []],
    ['13 km of a 30 km week', week(30, 13), 0.33, ['warning Long run is 43% of the week']],
    ['9.9 km of a 30 km week', week(30, 9.9), 0.33, []],
    ['a race left out of the week', week(29, 12, [run(5, 'race', 10)]), 0.33, []],
  ])('%s', (_, sessions, note, expected) => {
    expect(longShareFindings(monday, sessions, note).map((f) => `${f.severity} ${f.title}`)).toEqual(expected);
  });

  it('writes the km and the rule of thumb', () => {
    expect(longShareFindings(monday, week(30, 12), 0.33)[0]).toMatchObject({
      id: `long-share:${monday}:run:6:long`,
      rule: 'long-share',
      detail: '12 km out of 30 km. Rule of thumb: keep the long run around a quarter to a third of weekly running volume.',
      fix: 'Shorten the long run or add volume to the easy days.',
      weekStart: monday,
      sessionId: `${monday}:run:6:long`,
    });
  });
});

describe('no rest', () => {
  const sixRuns = [0, 1, 2, 3, 4, 5].map((day) => run(day, 'easy', 8));
  const commutes = [0, 1, 2, 3, 4, 5, 6].map((day) => other(day, 'ride', 'commute', { km: 10 }));

  it.each<[string, Session[], boolean]>([
    ['runs on six days and a commute every day', [...sixRuns, ...commutes], false],
    ['runs on six days and a gym session on the seventh', [...sixRuns, other(6, 'gym', 'gym')], true],
    ['runs on six days and a training ride on the seventh', [...sixRuns, other(6, 'ride', 'ride', { km: 30 })], true],
  ])('%s', (_, sessions, flagged) => {
    expect(noRestFindings(monday, sessions).map((f) => f.id)).toEqual(flagged ? [`no-rest:${monday}`] : []);
  });

  it('says what to do', () => {
    expect(noRestFindings(monday, [...sixRuns, other(6, 'gym', 'gym')])).toEqual([
      {
        id: `no-rest:${monday}`,
        rule: 'no-rest',
        severity: 'warning',
        title: 'No rest day this week',
        detail: "Every day has a run, a gym session or a training ride (commutes don't count). One full rest day a week helps absorb training.",
        fix: 'Move or drop the lightest session to free one day.',
        weekStart: monday,
      },
    ]);
  });
});

describe('load before a key run', () => {
  const intervals = run(1, 'intervals', 10);

  it.each<[string, Session[], string[]]>([
    ['a gym session the day before', [other(0, 'gym', 'gym'), intervals], [`load-before-key:${monday}:gym:0:gym:${intervals.id}`]],
    ['a ride of 60 km the day before', [other(0, 'ride', 'ride', { km: 60 }), intervals], [`load-before-key:${monday}:ride:0:ride:${intervals.id}`]],
    ['a ride of 2.5 h the day before', [other(0, 'ride', 'ride', { km: 40, durationS: 9000 }), intervals], [`load-before-key:${monday}:ride:0:ride:${intervals.id}`]],
    ['a ride of 59 km in 2 h the day before', [other(0, 'ride', 'ride', { km: 59, durationS: 7200 }), intervals], []],
    ['a long commute the day before', [other(0, 'ride', 'commute', { km: 70 }), intervals], []],
    ['a gym session the same day', [other(1, 'gym', 'gym'), intervals], []],
    ['a gym session on the Sunday before a Monday key run', [other(-1, 'gym', 'gym'), run(0, 'threshold', 10)], []],
    ['a gym session before an easy run', [other(0, 'gym', 'gym'), run(1, 'easy', 10)], []],
  ])('%s', (_, sessions, ids) => {
    expect(loadBeforeKeyFindings(monday, sessions).map((f) => f.id)).toEqual(ids);
  });

  it.each<[string, Session, object]>([
    [
      'gym',
      other(0, 'gym', 'gym'),
      {
        title: 'Gym the day before a key run',
        detail: 'Gym: strength on Monday is followed by Intervals (Tuesday). Heavy legs going into a key session reduce its quality.',
        fix: 'Move the gym session to the same day as the key run (after it) or to an easy day.',
      },
    ],
    [
      'a ride',
      other(0, 'ride', 'ride', { km: 80 }),
      {
        title: 'Long ride the day before a key run',
        detail: 'Ride 80 km on Monday is followed by Intervals (Tuesday). Heavy legs going into a key session reduce its quality.',
        fix: 'Move the ride after the key run, or keep it short and easy.',
      },
    ],
  ])('names %s and the key run', (_, heavy, texts) => {
    expect(loadBeforeKeyFindings(monday, [heavy, intervals])).toEqual([
      { id: `load-before-key:${heavy.id}:${intervals.id}`, rule: 'load-before-key', severity: 'warning', weekStart: monday, sessionId: heavy.id, ...texts },
    ]);
  });
});

describe('edit volume', () => {
  const generated = [run(1, 'easy', 15), run(6, 'long', 25), other(1, 'gym', 'gym')];
  const edited = (extraKm: number) => [run(1, 'easy', 15 + extraKm), run(6, 'long', 25), other(1, 'gym', 'gym')];

  it.each<[string, number, string | null]>([
    ['+3 km (7.5 %)', 3, null],
    ['+4 km (exactly 10 %)', 4, null],
    ['+5 km', 5, 'Your edits add 5 km (+13%)'],
    ['−5 km, −12.5 % rounding half up', -5, 'Your edits remove 5 km (−12%)'],
  ])('%s', (_, extraKm, title) => {
    expect(editVolumeFindings(monday, edited(extraKm), generated)[0]?.title ?? null).toBe(title);
  });

  it('advises raising the block only for added km', () => {
    const [added] = editVolumeFindings(monday, edited(5), generated);
    expect(added).toEqual({
      id: `edit-volume:${monday}`,
      rule: 'edit-volume',
      severity: 'info',
      title: 'Your edits add 5 km (+13%)',
      detail: "45 km of running this week vs 40 km in the block's plan.",
      fix: "Fine for a one-off; if it's lasting, raise the block's km instead so the checks see it.",
      weekStart: monday,
    });
    expect(editVolumeFindings(monday, edited(-5), generated)[0]).not.toHaveProperty('fix');
  });

  it('says nothing for a week planned without runs', () => {
    expect(editVolumeFindings(monday, [run(2, 'easy', 10)], [other(1, 'gym', 'gym')])).toEqual([]);
  });
});

describe('run spike', () => {
  // A longest run of 9 km ten days before the week.
  const history = new Map([[addDays(monday, -10), 9], [addDays(monday, -40), 30]]);

  it.each<[string, Session[], string[]]>([
    ['10 km after 9 km', [run(2, 'easy', 10)], [`run-spike:${monday}:run:2:easy`]],
    ['9.9 km after 9 km', [run(2, 'easy', 9.9)], []],
    ['a race', [run(2, 'race', 21.1)], []],
    ['a run under 5 km', [run(2, 'easy', 4.9)], []],
    ['a longer run earlier in the week raises the bar', [run(1, 'easy', 10), run(3, 'easy', 10.9)], [`run-spike:${monday}:run:1:easy`]],
    ['the week counts its own runs, not the map', [run(1, 'easy', 10), run(3, 'long', 12)], [`run-spike:${monday}:run:1:easy`, `run-spike:${monday}:run:3:long`]],
  ])('%s', (_, sessions, ids) => {
    const map = new Map([...history, [dayOf(1), 30]]);
    expect(runSpikeFindings(monday, sessions, map).map((f) => f.id)).toEqual(ids);
  });

  it('says nothing without history, or without a longest-run map', () => {
    expect(runSpikeFindings(monday, [run(2, 'easy', 10)], new Map())).toEqual([]);
    expect(runSpikeFindings(monday, [run(2, 'easy', 10)], undefined)).toEqual([]);
  });

  it('advises the longest run plus 10 %, rounded down', () => {
    expect(runSpikeFindings(monday, [run(2, 'easy', 10)], history)).toEqual([
      {
        id: `run-spike:${monday}:run:2:easy`,
        rule: 'run-spike',
        severity: 'warning',
        title: 'Easy (Wednesday) is 11% longer than any run in the last 30 days',
        detail:
          '10 km, against a longest run of 9 km in the 30 days before. In a study of 5,200 runners, single runs more than 10 % longer than the longest of the previous 30 days raised the injury rate by ≈ 1.5–2.3×; week-to-week volume changes showed no such link.',
        fix: 'Keep it to about 9 km and build up over the next weeks.',
        weekStart: monday,
        sessionId: `${monday}:run:2:easy`,
      },
    ]);
  });
});
