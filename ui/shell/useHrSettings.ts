/**
 * The zone card's two settings: runs excluded from the threshold tests (`hr_excluded_tests`, a JSON array
 * of activity ids) and the maximum heart rate (`hr_max`). Neither is undoable; a refused write answers
 * its text for the control that was pressed. Once written, the value goes into the settings without a
 * full reload.
 */
import { useCallback } from 'react';
import type { HrProfile } from '../engine/hr/hrProfile';
import type { DataFlows } from './data/dataFlows';

/** The excluded ids with one added or removed, as the setting's JSON text. */
export function excludedTestsText(excluded: ReadonlySet<string>, activityId: string, exclude: boolean): string {
  const next = new Set(excluded);
  if (exclude) next.add(activityId);
  else next.delete(activityId);
  return JSON.stringify([...next]);
}

export function useHrSettings(hr: HrProfile | null, storeSetting: DataFlows['storeSetting']) {
  const excluded = hr?.excluded;
  const onExclude = useCallback(
    (activityId: string, exclude: boolean) =>
      storeSetting('hr_excluded_tests', excludedTestsText(excluded ?? new Set(), activityId, exclude)),
    [excluded, storeSetting],
  );
  const onUseMaxHr = useCallback((bpm: number) => storeSetting('hr_max', String(bpm)), [storeSetting]);
  return { onExclude, onUseMaxHr };
}
