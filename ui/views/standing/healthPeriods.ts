/**
 * Which recovery-chart periods the health card offers for the data it has, which one it shows, and the
 * choice kept in the web view's local storage (a storage that cannot be used keeps it for the session).
 *
 * @example
 *   offeredHealthPeriods(days40, '2026-03-10').map((p) => p.id) → ['1M', '3M']
 */
import { daysBetween } from '../../engine/dates/dates';
import type { DailyHealth } from '../../engine/types';

export interface HealthPeriod {
  id: string;
  days: number;
}

export const healthPeriods: readonly HealthPeriod[] = [
  { id: '1M', days: 30 },
  { id: '3M', days: 91 },
  { id: '6M', days: 182 },
  { id: '12M', days: 365 },
  { id: '24M', days: 730 },
];

export const healthPeriodKey = 'paceloom.healthPeriod';
export const defaultHealthPeriod = '3M';

/** Whole days from the first health day to `asOf`; 0 without days, never negative. */
export function healthDataSpan(health: readonly DailyHealth[], asOf: string): number {
  if (health.length === 0) return 0;
  return Math.max(0, daysBetween(health[0].date, asOf));
}

/** 1M and 3M always; a longer period only when it is at most two weeks longer than the data. */
export function offeredHealthPeriods(health: readonly DailyHealth[], asOf: string): HealthPeriod[] {
  const span = healthDataSpan(health, asOf);
  return healthPeriods.filter((period, i) => i < 2 || period.days <= span + 14);
}

export function shownHealthPeriod(offered: readonly HealthPeriod[], chosenId: string): HealthPeriod {
  return offered.find((period) => period.id === chosenId) ?? offered[1];
}

export function readHealthPeriod(storage: () => Storage): string {
  try {
    return storage().getItem(healthPeriodKey) ?? defaultHealthPeriod;
  } catch {
    return defaultHealthPeriod;
  }
}

export function writeHealthPeriod(storage: () => Storage, id: string): void {
  try {
    storage().setItem(healthPeriodKey, id);
  } catch {
    // The choice then lasts for this session only.
  }
}
