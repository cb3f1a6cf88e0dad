import { addDays } from '../../engine/dates/dates';
import type { DailyHealth } from '../../engine/types';

export function healthDay(date: string, fields: Partial<DailyHealth> = {}): DailyHealth {
  return {
    date,
    restingHr: 48,
    hrvNight: 60,
    hrvWeekly: 60,
    hrvStatus: null,
    hrvLow: null,
    hrvHigh: null,
    sleepS: 8 * 3600,
    sleepScore: 80,
    bodyBatteryMax: null,
    bodyBatteryMin: null,
    stressAvg: null,
    ...fields,
  };
}

/** `count` days ending on `last`, each shaped by `fields`. */
export function healthDays(last: string, count: number, fields: (i: number) => Partial<DailyHealth> = () => ({})): DailyHealth[] {
  return Array.from({ length: count }, (_, i) => healthDay(addDays(last, i - count + 1), fields(i)));
}
