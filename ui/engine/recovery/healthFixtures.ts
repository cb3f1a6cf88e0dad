/** A factory for daily-health records in tests: every measure absent unless the test gives it. */
import type { DailyHealth } from '../types';

export function makeHealthDay(date: string, fields: Partial<DailyHealth> = {}): DailyHealth {
  return {
    date,
    restingHr: null,
    hrvNight: null,
    hrvWeekly: null,
    hrvStatus: null,
    hrvLow: null,
    hrvHigh: null,
    sleepS: null,
    sleepScore: null,
    bodyBatteryMax: null,
    bodyBatteryMin: null,
    stressAvg: null,
    ...fields,
  };
}
