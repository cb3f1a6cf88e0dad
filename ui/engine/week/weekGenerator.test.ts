import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import { defaultLoadModel } from '../model/loadModel';
import { sessionLoad } from '../workouts/sessionLoad';
import type { Session, SessionChoice, SessionType } from '../types';
import { examplePlan, makeContext, row } from './weekFixtures';
import { generateWeek, sessionWithEachChoice, sortSessions } from './weekGenerator';

const runs = (sessions: Session[]) => sessions.filter((s) => s.sport === 'run' && s.type !== 'race');
const totalKm = (sessions: Session[]) => Math.round(sessions.reduce((sum, s) => sum + s.km, 0) * 10) / 10;

describe('generateWeek on the example plan', () => {
  it('expands a base week into runs, gym sessions and commute rides', () => {
    const week = generateWeek(examplePlan, '2026-01-05', makeContext());
    expect(week.map(row)).toEqual([
      ['2026-01-05:ride:0:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-01-05:run:1:strides', 'Easy 9.5 km + 6 strides', 9.5, 3093, 42],
      ['2026-01-05:gym:1', 'Gym: strength', 0, 3600, 27],
      ['2026-01-05:ride:1:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-01-05:ride:2:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-01-05:run:3:easy', 'Easy 9.5 km', 9.5, 3142, 39],
      ['2026-01-05:gym:3', 'Gym: strength', 0, 3600, 27],
      ['2026-01-05:ride:3:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-01-05:ride:4:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-01-05:run:5:strides', 'Easy 9 km + 6 strides', 9, 2927, 40],
      ['2026-01-05:run:6:long', 'Long run 12 km', 12, 3968, 50],
    ]);
    expect(totalKm(runs(week))).toBe(40);
    expect(week.find((s) => s.id === '2026-01-05:run:1:strides')?.workout).toEqual({
      steps: [
        { kind: 'steady', zone: 'E', distanceM: 8300 },
        { kind: 'repeat', times: 6, steps: [{ kind: 'work', zone: 'R', distanceM: 100 }, { kind: 'recovery', zone: 'jog', distanceM: 100 }] },
      ],
    });
    expect(week.find((s) => s.id === '2026-01-05:run:6:long')).toMatchObject({
      date: '2026-01-11',
      plannedDate: '2026-01-11',
      blockId: 'base',
      workout: { steps: [{ kind: 'steady', zone: 'E', distanceM: 12000 }] },
    });
  });

  it('resizes the easy runs once so a build week meets its km', () => {
    // The quality sessions run long with their warm-ups (60.4 km as first built); the easy runs give back 2.4 km.
    const week = runs(generateWeek(examplePlan, '2026-02-11', makeContext()));
    expect(week.map(row)).toEqual([
      ['2026-02-09:run:1:threshold', 'Threshold 2×10′ / 2′ @ T', 8.4, 2432, 49],
      ['2026-02-09:run:2:easy', 'Easy 9.5 km', 9.5, 3142, 39],
      ['2026-02-09:run:3:marathonPace', 'Marathon pace 2×3 km / 1 km easy @ MP', 11, 3280, 56],
      ['2026-02-09:run:4:easy', 'Easy 5.5 km', 5.5, 1819, 23],
      ['2026-02-09:run:5:strides', 'Easy 6.5 km + 6 strides', 6.5, 2100, 29],
      ['2026-02-09:run:6:long', 'Long run 17.5 km (last 10 @ MP)', 17.5, 5191, 90],
    ]);
    expect(totalKm(week)).toBe(58.4);
  });

  it('puts the fitness test on Thursday of a test week', () => {
    const test = generateWeek(examplePlan, '2026-02-23', makeContext()).find((s) => s.type === 'test');
    expect(test).toEqual({
      id: '2026-02-23:run:3:test',
      date: '2026-02-26',
      plannedDate: '2026-02-26',
      sport: 'run',
      type: 'test',
      title: 'Fitness test: 30′ all-out',
      km: 11.9,
      durationS: 3300,
      load: 79,
      workout: {
        steps: [
          { kind: 'warmup', zone: 'E', durationS: 900 },
          { kind: 'work', zone: 'test', durationS: 1800 },
          { kind: 'cooldown', zone: 'E', durationS: 600 },
        ],
      },
      blockId: 'build',
    });
  });

  it('plans no run and no test in a week set to 0 km, and keeps its gym and commute', () => {
    const plan = { ...examplePlan, blocks: examplePlan.blocks.map((b) => (b.id === 'build' ? { ...b, overrides: { ...b.overrides, '3': 0 } } : b)) };
    const week = generateWeek(plan, '2026-02-23', makeContext({ testWeeks: new Set(['2026-02-23']) }));
    expect(runs(week)).toEqual([]);
    expect(week.filter((s) => s.sport === 'gym')).toHaveLength(2);
    expect(week.filter((s) => s.type === 'commute')).toHaveLength(5);
  });

  it('keeps the runs before a Sunday race, with no gym in the taper', () => {
    const week = generateWeek(examplePlan, '2026-04-06', makeContext());
    expect(week.map(row)).toEqual([
      ['2026-04-06:ride:0:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-04-06:run:1:intervals', 'Intervals 3×900 m @ I', 8.9, 2722, 48],
      ['2026-04-06:ride:1:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-04-06:run:2:easy', 'Easy 7 km', 7, 2315, 29],
      ['2026-04-06:ride:2:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-04-06:run:3:threshold', 'Threshold 3.5 km @ T', 8.5, 2539, 46],
      ['2026-04-06:ride:3:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-04-06:ride:4:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-04-06:run:5:strides', 'Easy 4 km + 6 strides', 4, 1274, 19],
      ['2026-04-06:run:6:race', 'Spring Marathon', 42.2, 11440, 285],
    ]);
    expect(week.at(-1)).toMatchObject({ type: 'race', raceId: 'spring', blockId: 'taper', date: '2026-04-12' });
    expect(week.at(-1)?.workout).toBeUndefined();
  });

  it('builds a chosen alternative under the generated id', () => {
    const choices = { '2026-02-09:run:1:threshold': { type: 'intervals' as const, format: 1 } };
    const session = generateWeek(examplePlan, '2026-02-09', makeContext(), choices)[1];
    expect(session).toMatchObject({ id: '2026-02-09:run:1:threshold', type: 'intervals', chosen: true });
    expect(session.title).toMatch(/^Intervals \d+×3′ \/ 2′ @ I$/);
  });

  it.each([
    [0, []],
    [1, ['2026-01-05:gym:1']],
    [undefined, ['2026-01-05:gym:1', '2026-01-05:gym:3']],
  ])('plans %s gym sessions on Tuesday, then Thursday', (gymPerWeek, ids) => {
    const week = generateWeek(examplePlan, '2026-01-05', makeContext({ gymPerWeek }));
    expect(week.filter((s) => s.sport === 'gym').map((s) => s.id)).toEqual(ids);
  });

  it('names every session of a week after its Monday whatever day is asked for', () => {
    const fromSunday = generateWeek(examplePlan, '2026-01-11', makeContext());
    expect(fromSunday).toEqual(generateWeek(examplePlan, '2026-01-05', makeContext()));
  });
});

describe('generateWeek around races and lanes', () => {
  const base = makeBlock({ id: 'b', kind: 'base', startWeek: '2026-05-04', weeks: 4, startKm: 40, peakKm: 40 });

  it('drops the runs, gym and commute from a Wednesday race on, and scales the fill to the runs kept', () => {
    const race = makeRace({ id: 'ten', name: 'Midweek 10K', date: '2026-05-06', distanceM: 10000 });
    const plan = makePlan({ blocks: [base], races: [race], commute: { kmPerWeek: 50, exceptions: {} } });
    const week = generateWeek(plan, '2026-05-04', makeContext({ testWeeks: new Set() }));
    // Only Tuesday's run (a 0.233 share) is kept: the fill target is 9.3 km, not the week's 40.
    expect(week.map(row)).toEqual([
      ['2026-05-04:ride:0:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-05-04:run:1:strides', 'Easy 9.5 km + 6 strides', 9.5, 3093, 42],
      ['2026-05-04:ride:1:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-05-04:run:2:race', 'Midweek 10K', 10, 2480, 62],
      ['2026-05-04:ride:3:commute', 'Commute 10 km', 10, 1500, 9],
      ['2026-05-04:ride:4:commute', 'Commute 10 km', 10, 1500, 9],
    ]);
  });

  it('leaves a week without a run block to its commute and the rides of a ride block', () => {
    const cycling = makeBlock({ id: 'c', lane: 'ride', kind: 'cycling', startWeek: '2026-05-04', weeks: 2, startKm: 100, peakKm: 100 });
    const plan = makePlan({ blocks: [cycling], commute: { kmPerWeek: 20, exceptions: { '2026-05-11': 0 } } });
    expect(generateWeek(plan, '2026-05-04', makeContext()).map(row)).toEqual([
      ['2026-05-04:ride:0:commute', 'Commute 4 km', 4, 600, 4],
      ['2026-05-04:ride:1:commute', 'Commute 4 km', 4, 600, 4],
      ['2026-05-04:ride:2:commute', 'Commute 4 km', 4, 600, 4],
      ['2026-05-04:ride:2:ride', 'Ride 35 km', 35, 4667, 39],
      ['2026-05-04:ride:3:commute', 'Commute 4 km', 4, 600, 4],
      ['2026-05-04:ride:4:commute', 'Commute 4 km', 4, 600, 4],
      ['2026-05-04:ride:5:ride', 'Ride 65 km', 65, 8667, 72],
    ]);
    // A commute exception of 0 km empties that week's commute.
    expect(generateWeek(plan, '2026-05-11', makeContext()).map((s) => s.id)).toEqual(['2026-05-11:ride:2:ride', '2026-05-11:ride:5:ride']);
  });
});

describe('sessionWithEachChoice', () => {
  const types: SessionType[] = ['threshold', 'intervals', 'repetitions', 'marathonPace', 'easy', 'recovery', 'strides', 'long'];
  const options: SessionChoice[] = [
    ...types.flatMap((type) => [0, 3, 6].map((format) => ({ type, format }))),
    ...(['easy', 'finish', 'mpBlocks', 'tBlocks'] as const).map((long) => ({ type: 'long' as const, long })),
  ];
  const midweekRace = makePlan({
    blocks: [makeBlock({ id: 'b', kind: 'build', startWeek: '2026-05-04', weeks: 4, startKm: 50, peakKm: 60 })],
    races: [makeRace({ id: 'ten', name: 'Midweek 10K', date: '2026-05-06', distanceM: 10000 })],
    commute: { kmPerWeek: 50, exceptions: {} },
  });

  // Every session of the week, easy runs (resized with their week) and sessions outside the runs included,
  // with another slot's choice kept: the same sessions as a week generated for each option.
  it.each([
    ['a base week', examplePlan, '2026-01-05'],
    ['a build week', examplePlan, '2026-02-09'],
    ['a test week', examplePlan, '2026-02-23'],
    ['a race week', examplePlan, '2026-04-06'],
    ['a midweek race', midweekRace, '2026-05-04'],
    ['a week without a run block', examplePlan, '2026-06-01'],
  ])('gives what generating the week for each option gives: %s', (_, plan, monday) => {
    const week = generateWeek(plan, monday, makeContext());
    const other = week.find((s) => s.sport === 'run' && s.type !== 'race');
    const kept: Record<string, SessionChoice> = other ? { [other.id]: { type: 'intervals', format: 2 } } : {};
    for (const { id } of [...week, { id: `${monday}:run:1:nothing` }]) {
      const choices = id === other?.id ? {} : kept;
      const expected = options.map((option) => generateWeek(plan, monday, makeContext(), { ...choices, [id]: option }).find((s) => s.id === id));
      expect(sessionWithEachChoice(plan, monday, makeContext(), choices, id, options)).toEqual(expected);
    }
  });
});

describe('sessionLoad', () => {
  const context = makeContext();
  const plain = { id: 'x', date: '2026-05-04', plannedDate: '2026-05-04', title: '', km: 0, load: 0 };
  it.each<[string, Session, number]>([
    ['gym: minutes × gymPerMin', { ...plain, sport: 'gym', type: 'gym', durationS: 3600 }, 27],
    ['commute: minutes × commutePerMin', { ...plain, sport: 'ride', type: 'commute', durationS: 1200 }, 7],
    ['ride: minutes × ridePerMin', { ...plain, sport: 'ride', type: 'ride', durationS: 3600 }, 30],
    ['race: minutes × M × 1.15', { ...plain, sport: 'run', type: 'race', durationS: 6000 }, 100 * 1.3 * 1.15],
    ['run without a workout: minutes × E', { ...plain, sport: 'run', type: 'easy', durationS: 2400 }, 30],
    [
      'run with a workout: each step at its zone',
      { ...plain, sport: 'run', type: 'test', durationS: 0, workout: { steps: [{ kind: 'warmup', zone: 'E', durationS: 600 }, { kind: 'repeat', times: 2, steps: [{ kind: 'work', zone: 'I', durationS: 300 }] }] } },
      10 * 0.75 + 10 * 2.2,
    ],
  ])('%s', (_, session, expected) => {
    expect(sessionLoad(session, context)).toBeCloseTo(expected, 9);
  });

  it('weighs with the calibrated model it is given', () => {
    const model = { ...defaultLoadModel, gymPerMin: 0.6 };
    expect(sessionLoad({ ...plain, sport: 'gym', type: 'gym', durationS: 3600 }, makeContext({ model }))).toBeCloseTo(36, 9);
  });
});

describe('sortSessions', () => {
  it('orders by date, then run, gym, ride, then id', () => {
    const s = (id: string, date: string, sport: Session['sport']): Session => ({ id, date, plannedDate: date, sport, type: 'easy', title: '', km: 0, durationS: 0, load: 0 });
    const sorted = sortSessions([
      s('r2', '2026-05-05', 'ride'),
      s('g', '2026-05-05', 'gym'),
      s('b', '2026-05-05', 'run'),
      s('a', '2026-05-05', 'run'),
      s('z', '2026-05-04', 'ride'),
    ]);
    expect(sorted.map((x) => x.id)).toEqual(['z', 'a', 'b', 'g', 'r2']);
  });
});
