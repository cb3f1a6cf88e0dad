import { describe, expect, it } from 'vitest';
import { paceMid, zonePace } from '../paces/paces';
import type { Workout } from '../types';
import { lap } from './fixtures';
import { compareLapsToSteps, groupStepResults } from './laps';

const vdot = 50;
const t = zonePace('T', vdot);

/** Six steps: warm-up, 2 × (1 km T, 90 s jog), cool-down. */
const workout: Workout = {
  steps: [
    { kind: 'warmup', zone: 'E', distanceM: 2000 },
    { kind: 'repeat', times: 2, steps: [{ kind: 'work', zone: 'T', distanceM: 1000 }, { kind: 'recovery', zone: 'jog', durationS: 90 }] },
    { kind: 'cooldown', zone: 'E', distanceM: 2000 },
  ],
};
const sixLaps = [lap(2010.4, 660.6, 140), lap(1000, 252, 165), lap(280, 90), lap(1000, 250), lap(250, 90), lap(1990, 650)];

describe('compareLapsToSteps', () => {
  it('pairs step i with lap i, with rounded planned and lap amounts', () => {
    const results = compareLapsToSteps(workout, sixLaps, vdot);
    expect(results).toHaveLength(6);
    expect(results?.[0]).toEqual({
      kind: 'warmup', zone: 'E', plannedM: 2000, plannedS: Math.round(2 * paceMid(zonePace('E', vdot))),
      target: zonePace('E', vdot), lapM: 2010, lapS: 661, lapPace: (660.6 / 2010.4) * 1000, lapHr: 140, verdict: null,
    });
    expect(results?.[2]).toMatchObject({ kind: 'recovery', plannedM: Math.round((90 / paceMid(zonePace('jog', vdot))) * 1000), plannedS: 90, verdict: null });
    expect(results?.[1]).toMatchObject({ kind: 'work', target: t, lapPace: 252, lapHr: 165, verdict: 'on' });
  });

  it.each([
    ['a 20 s stray lap is dropped', lap(50, 20), 6],
    ['a stray lap under 100 m is dropped', lap(99, 40), 6],
    ['a real extra lap of 2 minutes and 400 m is not', lap(400, 120), null],
  ])('with seven laps for six steps, %s', (_name, extra, count) => {
    expect(compareLapsToSteps(workout, [...sixLaps, extra], vdot)?.length ?? null).toBe(count);
  });

  it('gives null for a workout of one step or a lap count that differs', () => {
    expect(compareLapsToSteps({ steps: [{ kind: 'steady', zone: 'E', distanceM: 10000 }] }, [lap(10000, 3000)], vdot)).toBeNull();
    expect(compareLapsToSteps(workout, sixLaps.slice(0, 5), vdot)).toBeNull();
    expect(compareLapsToSteps(workout, [], vdot)).toBeNull();
  });

  it.each([
    ['5 s faster than the range is still on', t.fast - 5, 'on'],
    ['more than 5 s faster is fast', t.fast - 5.01, 'fast'],
    ['5 s slower than the range is still on', t.slow + 5, 'on'],
    ['more than 5 s slower is slow', t.slow + 5.01, 'slow'],
  ])('judges a work lap: %s', (_name, paceS, verdict) => {
    const laps = sixLaps.map((each, i) => (i === 3 ? lap(1000, paceS) : each));
    expect(compareLapsToSteps(workout, laps, vdot)?.[3].verdict).toBe(verdict);
  });

  it('has no target for hill and test steps, and no lap pace for an empty lap', () => {
    const hills: Workout = { steps: [{ kind: 'work', zone: 'hill', durationS: 60 }, { kind: 'work', zone: 'test', distanceM: 1000 }, { kind: 'work', zone: 'I', durationS: 180 }] };
    const results = compareLapsToSteps(hills, [lap(300, 60), lap(1000, 240), lap(0, 180)], vdot);
    expect(results?.map((r) => [r.target, r.lapPace, r.verdict])).toEqual([
      [null, 200, null],
      [null, 240, null],
      [zonePace('I', vdot), null, null],
    ]);
  });
});

describe('groupStepResults', () => {
  it('regroups the results as the workout is written, each repeat with its work apart', () => {
    const results = compareLapsToSteps(workout, sixLaps, vdot) ?? [];
    expect(groupStepResults(workout, results)).toEqual([
      { kind: 'single', step: results[0] },
      { kind: 'repeat', times: 2, work: [results[1], results[3]], other: [results[2], results[4]] },
      { kind: 'single', step: results[5] },
    ]);
  });

  it('stops taking single steps when the results run out', () => {
    const results = compareLapsToSteps(workout, sixLaps, vdot) ?? [];
    expect(groupStepResults(workout, results.slice(0, 5))).toHaveLength(2);
  });
});
