/**
 * How the last seven days of health data compare with the athlete's usual values (days −60 to −7), with
 * short notes when something stands out. The notes are rules of thumb, not diagnoses.
 *
 * @example
 *   recoveryStatus(days, '2026-03-10')?.restingHr.delta === 5.2
 */
import { isAtLeast, isBelow } from '../checks/compare';
import { addDays } from '../dates/dates';
import { roundHalfUp, roundTo } from '../numbers/rounding';
import type { DailyHealth } from '../types';

export interface BaselineDelta {
  /** Mean of the last 7 days, or null. */
  recent: number | null;
  /** Mean of days −60 to −7, or null. */
  baseline: number | null;
  delta: number | null;
}

export interface HrvStatus extends BaselineDelta {
  status: string | null;
  low: number | null;
  high: number | null;
  lastNight: number | null;
  /** The day of `lastNight` and `status`, or null without one. */
  lastDate: string | null;
  /** True when that day is older than last night: its value and status are not today's to show. */
  stale: boolean;
}

export interface RecoveryStatus {
  restingHr: BaselineDelta;
  hrv: HrvStatus;
  sleepH: BaselineDelta;
  sleepScore: BaselineDelta;
  bodyBattery: BaselineDelta;
  notes: string[];
}

export type HealthField = (day: DailyHealth) => number | null;

const historyDays = 60;
const restingHrNoteBpm = 5;
const shortSleepH = 6.5;

function meanOf(days: readonly DailyHealth[], field: HealthField, from: string, to: string): number | null {
  const values = days
    .filter((day) => day.date >= from && day.date <= to)
    .map(field)
    .filter((value): value is number => value !== null && Number.isFinite(value));
  return values.length === 0 ? null : values.reduce((sum, v) => sum + v, 0) / values.length;
}

export function baselineDelta(days: readonly DailyHealth[], field: HealthField, date: string): BaselineDelta {
  const recent = meanOf(days, field, addDays(date, -6), date);
  const baseline = meanOf(days, field, addDays(date, -historyDays), addDays(date, -7));
  return { recent, baseline, delta: recent !== null && baseline !== null ? recent - baseline : null };
}

function latestHrvDay(days: readonly DailyHealth[], from: string, date: string): DailyHealth | null {
  const withHrv = days.filter(
    (day) => day.date >= from && day.date <= date && (day.hrvNight !== null || day.hrvStatus !== null),
  );
  return withHrv.reduce<DailyHealth | null>((latest, day) => (latest === null || day.date >= latest.date ? day : latest), null);
}

function recoveryNotes(restingHr: BaselineDelta, hrvStatus: string | null, sleepH: BaselineDelta): string[] {
  const notes: string[] = [];
  if (restingHr.delta !== null && isAtLeast(restingHr.delta, restingHrNoteBpm)) {
    notes.push(
      `Resting heart rate is ${roundHalfUp(restingHr.delta)} bpm above your usual: often a sign of fatigue, illness or stress (rule of thumb).`,
    );
  }
  if (hrvStatus !== null && hrvStatus !== 'BALANCED') {
    notes.push(`Garmin rates your HRV as ${hrvStatus.toLowerCase()}: recovery may be lagging.`);
  }
  if (sleepH.recent !== null && isBelow(sleepH.recent, shortSleepH)) {
    notes.push(`You averaged ${roundTo(sleepH.recent, 1).toFixed(1)} h of sleep this week; most athletes need 7–9 h.`);
  }
  return notes;
}

export function recoveryStatus(days: readonly DailyHealth[], date: string): RecoveryStatus | null {
  const from = addDays(date, -historyDays);
  if (!days.some((day) => day.date >= from && day.date <= date)) return null;
  const restingHr = baselineDelta(days, (day) => day.restingHr, date);
  const sleepH = baselineDelta(days, (day) => (day.sleepS === null ? null : day.sleepS / 3600), date);
  const latest = latestHrvDay(days, from, date);
  const hrv: HrvStatus = {
    ...baselineDelta(days, (day) => day.hrvNight, date),
    status: latest?.hrvStatus ?? null,
    low: latest?.hrvLow ?? null,
    high: latest?.hrvHigh ?? null,
    lastNight: latest?.hrvNight ?? null,
    lastDate: latest?.date ?? null,
    stale: latest !== null && latest.date < addDays(date, -1),
  };
  return {
    restingHr,
    hrv,
    sleepH,
    sleepScore: baselineDelta(days, (day) => day.sleepScore, date),
    bodyBattery: baselineDelta(days, (day) => day.bodyBatteryMax, date),
    // A status from days ago says nothing about recovery today.
    notes: recoveryNotes(restingHr, hrv.stale ? null : hrv.status, sleepH),
  };
}
