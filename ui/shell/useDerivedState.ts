/**
 * The root's derived values, each kept until its own inputs change, so that a banner text or a hover does
 * not regenerate weeks or rebuild the heart-rate profile. What the first screen at start does not show is
 * worked out when first asked for, so that it does not hold back that screen.
 */
import { useMemo } from 'react';
import { heartRateProfile, type HrProfile } from '../engine/hr/hrProfile';
import { weeklyActuals, type WeekActuals } from '../engine/model/load';
import type { PlanningContext } from '../engine/model/loadModel';
import { deriveTraining, planningContextOf, type TrainingState } from '../engine/model/trainingModel';
import type { Settings } from '../engine/types';
import { nextKeySessionOf, type NextKeySession } from '../engine/week/nextKeySession';
import { keptWeekMemo } from '../engine/week/weekSessionMemo';
import type { AppData } from './data/appData';
import { shareProgress, standingSettings } from './derived';
import type { ActivityMetricsState, ShareProgress } from '../engine/viewInputs';

export interface DerivedState {
  training: TrainingState | null;
  weekCtx: PlanningContext | undefined;
  hr: HrProfile | null;
  testDates: string[];
  nextKey: NextKeySession | null;
  /**
   * By Monday; empty while activities load. No view's first screen at start reads it: it is worked out on
   * first asking, or once the page is idle, and kept for the activities it was made from.
   */
  actualWeeks: () => ReadonlyMap<string, WeekActuals>;
  standingSettings: Settings;
  progress: ShareProgress | undefined;
}

/** `make`'s value, made on the first call and answered again after. */
export function once<T>(make: () => T): () => T {
  let made: { value: T } | null = null;
  return () => {
    made ??= { value: make() };
    return made.value;
  };
}

export function useDerivedState(data: AppData, metricsState: ActivityMetricsState, today: string): DerivedState {
  const { plan, activities, tests, settings, weekEdits } = data;
  const { metrics } = metricsState;
  const training = useMemo(
    () => (plan && activities ? deriveTraining(plan, activities, tests, settings, today) : null),
    [plan, activities, tests, settings, today],
  );
  const weekCtx = useMemo(() => (training ? planningContextOf(training) : undefined), [training]);
  const testDates = useMemo(() => tests.map((test) => test.date), [tests]);
  const excludedText = settings.hr_excluded_tests;
  const hr = useMemo(
    () => (activities ? heartRateProfile(activities, metrics, testDates, excludedText) : null),
    [activities, metrics, testDates, excludedText],
  );
  // From the plan's own week memo, which the views read too: these two weeks are not generated again there.
  const nextKey = useMemo(() => {
    if (!plan || !weekCtx) return null;
    const { memo } = keptWeekMemo(plan, weekCtx);
    return nextKeySessionOf((monday) => memo.sessions(monday, weekEdits.get(monday)), today);
  }, [plan, weekCtx, weekEdits, today]);
  const actualWeeks = useMemo(
    () => once(() => new Map(weeklyActuals(activities ?? []).map((week) => [week.weekStart, week]))),
    [activities],
  );
  const measuredMaxHr = hr?.maxHr?.bpm ?? null;
  const standing = useMemo(() => standingSettings(settings, measuredMaxHr), [settings, measuredMaxHr]);
  const progress = useMemo(
    () => (activities && training ? shareProgress(activities, tests, training, hr, metrics) : undefined),
    [activities, tests, training, hr, metrics],
  );
  return { training, weekCtx, hr, testDates, nextKey, actualWeeks, standingSettings: standing, progress };
}
