/**
 * Values the root hands the views that it works out from the loaded data: the settings "Where I stand"
 * reads, and the share card's progress input.
 *
 * @example
 *   standingSettings({ hr_max: '' }, 187).hr_max === '187'
 */
import type { Activity } from '../engine/activities/activity';
import { defaultMaxHr } from '../engine/activities/heartRateRange';
import { type HrProfile, lthrOn } from '../engine/hr/hrProfile';
import { hrIntensitySplit } from '../engine/hr/hrZones';
import type { ActivityMetrics } from '../engine/metrics/activityMetrics';
import type { TrainingState } from '../engine/model/trainingModel';
import type { FitnessTest, Settings } from '../engine/types';
import type { ShareProgress } from '../engine/viewInputs';


/** The settings as they are when `hr_max` is set; otherwise with the measured maximum, or 190, in it. */
export function standingSettings(settings: Settings, measuredMaxHr: number | null): Settings {
  if (settings.hr_max) return settings;
  return { ...settings, hr_max: String(measuredMaxHr ?? defaultMaxHr) };
}

export function shareProgress(
  activities: readonly Activity[],
  tests: readonly FitnessTest[],
  training: TrainingState,
  hr: HrProfile | null,
  metrics: ReadonlyMap<string, ActivityMetrics>,
): ShareProgress {
  const lthrTests = hr?.lthr ?? [];
  const progress: ShareProgress = {
    activities,
    tests,
    fitness: { vdot: training.fitness.vdot, label: training.fitness.label },
    lthrTests,
  };
  if (lthrTests.length === 0) return progress;
  return { ...progress, hr: { metrics, lthrOn: (date) => lthrOn(lthrTests, date)?.lthr ?? null, bands: hrIntensitySplit } };
}
