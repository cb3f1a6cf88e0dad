import { describe, expect, it } from 'vitest';
import { gymPerWeekSetting, legacyDefaults } from './trainingSettings';

describe('legacyDefaults', () => {
  it.each([
    ['a plan not seeded', { plan_seeded: '0' }, {}],
    ['defaults already saved', { plan_seeded: '1', legacy_defaults_saved: '1' }, {}],
    ['a reference already set', { plan_seeded: '1', ref_time_s: '1500' }, { legacy_defaults_saved: '1', hr_max: '190' }],
    [
      'nothing set',
      { plan_seeded: '1', hr_max: '' },
      { legacy_defaults_saved: '1', ref_distance: '5K', ref_time_s: '1148', ref_date: '2026-11-04', hr_max: '190' },
    ],
    ['both set', { plan_seeded: '1', ref_time_s: '1300', hr_max: '182' }, { legacy_defaults_saved: '1' }],
  ])('%s', (_, settings, expected) => {
    expect(legacyDefaults(settings)).toEqual(expected);
  });
});

describe('gymPerWeekSetting', () => {
  it.each([
    [{ gym_per_week: '3' }, 2],
    [{ gym_per_week: '-1' }, 0],
    [{ gym_per_week: '1.4' }, 1],
    [{ gym_per_week: '1.5' }, 2],
    [{ gym_per_week: '' }, 0],
    [{ gym_per_week: 'abc' }, 0],
    [{ gym_per_week: 'abc', legacy_defaults_saved: '1' }, 2],
    [{ legacy_defaults_saved: '1' }, 2],
    [{}, 0],
  ])('%o gives %i', (settings, expected) => {
    expect(gymPerWeekSetting(settings)).toBe(expected);
  });
});
