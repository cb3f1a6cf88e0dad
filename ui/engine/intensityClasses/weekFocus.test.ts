import { describe, expect, it } from 'vitest';
import { dayOf, monday, other, run } from '../checks/sessionFixtures';
import { emptyClassMinutes } from '../model/intensity';
import type { Workout } from '../types';
import { weekClassMinutes } from './weekFocus';

const minutesOf = (zone: 'T' | 'I', minutes: number): Workout => ({ steps: [{ kind: 'work', zone, durationS: minutes * 60 }] });

describe('weekClassMinutes', () => {
  it('spreads the sessions over seven days from Monday and sums them', () => {
    const focus = weekClassMinutes(monday, [run(0, 'easy', 10, { durationS: 3000 }), run(0, 'easy', 5, { durationS: 1500 }), other(6, 'gym', 'gym')], 50);
    expect(focus.days.map((day) => day.date)).toEqual([0, 1, 2, 3, 4, 5, 6].map(dayOf));
    expect(focus.days[0].sessions).toHaveLength(2);
    expect(focus.days[0].minutes).toEqual({ ...emptyClassMinutes, endurance: 75 });
    expect(focus.days[6].minutes).toEqual({ ...emptyClassMinutes, gym: 60 });
    expect(focus.total).toEqual({ ...emptyClassMinutes, endurance: 75, gym: 60 });
  });

  it('gives a week of easy runs no main class and an easy share of 1', () => {
    const focus = weekClassMinutes(monday, [run(1, 'easy', 10), run(3, 'long', 20)], 50);
    expect(focus).toMatchObject({ main: null, easyShare: 1 });
  });

  it('leaves a race out of the training minutes and the easy share', () => {
    const focus = weekClassMinutes(monday, [run(1, 'easy', 10, { durationS: 3600 }), run(2, 'threshold', 8, { workout: minutesOf('T', 20) }), run(6, 'race', 10, { durationS: 2400 })], 50);
    expect(focus.total.race).toBe(40);
    expect(focus.trainingRunMin).toBe(80);
    expect(focus.easyShare).toBe(0.75);
    expect(focus.main).toBe('threshold');
  });

  it.each([
    ['equal threshold and speed minutes go to speed', 20, 20, 'speed'],
    ['more threshold minutes win', 25, 20, 'threshold'],
  ])('%s', (_name, thresholdMin, speedMin, main) => {
    const sessions = [run(1, 'threshold', 8, { workout: minutesOf('T', thresholdMin) }), run(3, 'intervals', 8, { workout: minutesOf('I', speedMin) })];
    expect(weekClassMinutes(monday, sessions, 50).main).toBe(main);
  });

  it('has an easy share of 0 for a week without runs', () => {
    expect(weekClassMinutes(monday, [other(2, 'ride', 'ride')], 50)).toMatchObject({ trainingRunMin: 0, easyShare: 0, main: null });
  });
});
