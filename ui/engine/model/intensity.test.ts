import { describe, expect, it } from 'vitest';
import { makeActivity } from '../activities/activityFixtures';
import { actualIntensityMix, emptyClassMinutes, sessionClassMinutes, type IntensityMixOptions } from './intensity';
import type { ActivityMetrics } from '../metrics/activityMetrics';
import { paceMid, zonePace } from '../paces/paces';
import type { Session, Workout } from '../types';

const vdot = 50;

function makeSession(fields: Partial<Session> = {}): Session {
  return {
    id: 's1', date: '2026-03-03', plannedDate: '2026-03-03', sport: 'run', type: 'easy', title: 'Easy',
    km: 10, durationS: 3000, load: 0, ...fields,
  };
}

const minutesAt = (zone: 'E' | 'I' | 'jog', metres: number) => ((metres / 1000) * paceMid(zonePace(zone, vdot))) / 60;

describe('sessionClassMinutes', () => {
  it('counts a one-step easy workout by its distance at the middle pace, not by the session duration', () => {
    const workout: Workout = { steps: [{ kind: 'steady', zone: 'E', distanceM: 10000 }] };
    const minutes = sessionClassMinutes(makeSession({ workout, durationS: 1 }), vdot);
    expect(minutes).toEqual({ ...emptyClassMinutes, endurance: minutesAt('E', 10000) });
  });

  it('gives speed minutes to the repeats only of an interval session', () => {
    const workout: Workout = {
      steps: [
        { kind: 'warmup', zone: 'E', distanceM: 2000 },
        { kind: 'repeat', times: 5, steps: [{ kind: 'work', zone: 'I', distanceM: 1000 }, { kind: 'recovery', zone: 'jog', distanceM: 400 }] },
        { kind: 'cooldown', zone: 'E', distanceM: 2000 },
      ],
    };
    const minutes = sessionClassMinutes(makeSession({ type: 'intervals', workout }), vdot);
    expect(minutes.speed).toBeCloseTo(minutesAt('I', 5000), 9);
    expect(minutes.endurance).toBeCloseTo(minutesAt('E', 4000) + minutesAt('jog', 2000), 9);
    expect(minutes.threshold + minutes.marathon + minutes.race).toBe(0);
  });

  it.each([
    ['a commute ride', makeSession({ sport: 'ride', type: 'commute', durationS: 1800 }), 'ride'],
    ['gym', makeSession({ sport: 'gym', type: 'gym', durationS: 2700 }), 'gym'],
    ['a race, whatever its workout', makeSession({ type: 'race', durationS: 2400, workout: { steps: [{ kind: 'work', zone: 'I', durationS: 60 }] } }), 'race'],
    ['a run without a workout', makeSession({ durationS: 3000 }), 'endurance'],
  ] as const)('counts %s as whole minutes of one class', (_name, session, minuteClass) => {
    expect(sessionClassMinutes(session, vdot)).toEqual({ ...emptyClassMinutes, [minuteClass]: session.durationS / 60 });
  });
});

describe('actualIntensityMix', () => {
  const metrics = { hrHist: { from: 140, s: [1200, 1200] } } as ActivityMetrics;
  const options = (lthr: number | null, bands = { easy: 1200, moderate: 600, hard: 600 }): IntensityMixOptions => ({
    metrics: new Map([['run1', metrics]]),
    lthrOn: (date) => (date === '2026-03-02' ? lthr : null),
    bands: () => bands,
  });
  const run = (fields = {}) => makeActivity({ id: 'run1', startLocal: '2026-03-02T07:00:00', movingTimeS: 3000, ...fields });

  it('scales histogram bands to the moving time: 40 minutes of samples in a 50-minute run', () => {
    expect(actualIntensityMix([run()], options(170))).toEqual({ easy: 25, moderate: 12.5, hard: 12.5, unknown: 0 });
  });

  it('counts the moving time as unknown when the bands hold no time', () => {
    expect(actualIntensityMix([run()], options(170, { easy: 0, moderate: 0, hard: 0 }))).toEqual({ easy: 0, moderate: 0, hard: 0, unknown: 50 });
  });

  it.each([
    ['no threshold test, device zones', options(null), [600, 1200, 900, 300, 60], { easy: 45, moderate: 5, hard: 1, unknown: 0 }],
    ['no options, device zones', undefined, [600, 1200, 900, 300, 60], { easy: 45, moderate: 5, hard: 1, unknown: 0 }],
    ['no threshold test, no zones', options(null), null, { easy: 0, moderate: 0, hard: 0, unknown: 50 }],
    ['only four zones', undefined, [600, 1200, 900, 300], { easy: 0, moderate: 0, hard: 0, unknown: 50 }],
  ])('falls back with %s', (_name, opts, zones, mix) => {
    expect(actualIntensityMix([run({ hrZonesS: zones })], opts)).toEqual(mix);
  });

  it('adds up several activities', () => {
    const other = run({ id: 'run2', hrZonesS: [600, 0, 0, 0, 0] });
    expect(actualIntensityMix([run(), other], options(170))).toEqual({ easy: 35, moderate: 12.5, hard: 12.5, unknown: 0 });
  });
});
