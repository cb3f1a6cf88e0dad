import { describe, expect, it } from 'vitest';
import type { HrProfile } from '../engine/hr/hrProfile';
import type { TrainingState } from '../engine/model/trainingModel';
import { shareProgress, standingSettings } from './derived';
import { isSetupDue } from './setupTrigger';
import { excludedTestsText } from './useHrSettings';
import { makePlan } from '../engine/plan/fixtures';

describe('standingSettings', () => {
  it.each<[Record<string, string>, number | null, string]>([
    [{ hr_max: '182' }, 195, '182'],
    [{ hr_max: '' }, 195, '195'],
    [{}, null, '190'],
  ])('%j with a measured %s gives hr_max %s', (settings, measured, hrMax) => {
    expect(standingSettings(settings, measured).hr_max).toBe(hrMax);
  });
});

describe('shareProgress', () => {
  const training = { fitness: { vdot: 52.1, label: '30′ test: 7.4 km' } } as TrainingState;
  const test = { date: '2026-01-10', activityId: 'a', name: 'Fitness test', lthr: 171, distanceM: 7400 };
  const profile = (lthr: HrProfile['lthr']): HrProfile => ({ lthr, maxHr: null, excluded: new Set() });

  it('carries heart-rate bands only with a threshold test', () => {
    expect(shareProgress([], [], training, profile([]), new Map()).hr).toBeUndefined();
    const progress = shareProgress([], [], training, profile([test]), new Map());
    expect(progress.fitness).toEqual({ vdot: 52.1, label: '30′ test: 7.4 km' });
    expect(progress.hr?.lthrOn('2026-02-01')).toBe(171);
  });
});

describe('isSetupDue', () => {
  it.each<[boolean, Record<string, string>, boolean]>([
    [true, {}, true],
    [true, { plan_seeded: '1' }, false],
    [true, { onboarded: '1' }, false],
    [true, { onboarded: 'again', plan_seeded: '1' }, true],
    [false, { onboarded: 'again' }, false],
  ])('with a plan %s and %j: %s', (loaded, settings, due) => {
    expect(isSetupDue(loaded ? makePlan() : null, settings)).toBe(due);
  });
});

describe('excludedTestsText', () => {
  it('adds or removes one run and writes a JSON array', () => {
    expect(excludedTestsText(new Set(['a']), 'b', true)).toBe('["a","b"]');
    expect(excludedTestsText(new Set(['a', 'b']), 'a', false)).toBe('["b"]');
  });
});
