/**
 * Settings that shape training: the number of gym sessions a week, and the one-time defaults written for
 * users whose plan was seeded by an early version (a 5K reference and a maximum heart rate).
 *
 * @example
 *   gymPerWeekSetting({ gym_per_week: '1.4' }) === 1
 *   legacyDefaults({ plan_seeded: '1', ref_time_s: '1500' }) → { legacy_defaults_saved: '1', hr_max: '190' }
 */
import { clamp, roundHalfUp } from '../numbers/rounding';
import type { Settings } from '../types';

const isUnset = (settings: Settings, key: string) => !settings[key];

/** The settings to write once, or an empty map when there is nothing to write. */
export function legacyDefaults(settings: Settings): Settings {
  if (settings.plan_seeded !== '1' || settings.legacy_defaults_saved === '1') return {};
  const defaults: Settings = { legacy_defaults_saved: '1' };
  if (isUnset(settings, 'ref_time_s')) Object.assign(defaults, { ref_distance: '5K', ref_time_s: '1148', ref_date: '2026-11-04' });
  if (isUnset(settings, 'hr_max')) defaults.hr_max = '190';
  return defaults;
}

/** 0 to 2 from `gym_per_week` (an empty text is 0); without a number, 2 for early users and 0 otherwise. */
export function gymPerWeekSetting(settings: Settings): number {
  const value = Object.hasOwn(settings, 'gym_per_week') ? Number(settings.gym_per_week) : NaN;
  if (Number.isFinite(value)) return clamp(roundHalfUp(value), 0, 2);
  return settings.legacy_defaults_saved === '1' ? 2 : 0;
}
