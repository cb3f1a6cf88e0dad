/**
 * The acute-to-chronic workload ratio of each day of a week: the average load of the last 7 days over
 * that of the last 28. Days right after a race are left out of the peak, since a race is a planned spike.
 *
 * @example
 *   peakAcwr(dailyLoad, '2026-03-02', ['2026-03-04']) → the highest day of Monday and Tuesday
 */
import { addDays, daysBetween, daysThrough, formatDate } from '../dates/dates';
import { roundHalfUp, roundTo } from '../numbers/rounding';
import { isAbove, isBelow } from './compare';
import type { Finding } from './finding';

export interface AcwrDay {
  date: string;
  acute: number;
  chronic: number;
  /** acute / chronic, 0 when chronic is 0. */
  acwr: number;
}

// The loads of a week's days and of the 27 days before it, oldest first: each day of the week averages a
// run of them, summed from the day backwards as a day-by-day walk would.
const chronicDays = 28;

function averageBefore(loads: readonly number[], end: number, days: number): number {
  let sum = 0;
  for (let index = end - 1; index >= end - days; index--) sum += loads[index];
  return sum / days;
}

/** Monday to Sunday of the week. */
export function acwrSeries(dailyLoad: ReadonlyMap<string, number>, monday: string): AcwrDay[] {
  const days = daysThrough(addDays(monday, 1 - chronicDays), addDays(monday, 6));
  const loads = days.map((day) => dailyLoad.get(day) ?? 0);
  return Array.from({ length: 7 }, (_, i) => {
    const end = chronicDays + i;
    const acute = averageBefore(loads, end, 7);
    const chronic = averageBefore(loads, end, chronicDays);
    return { date: days[end - 1], acute, chronic, acwr: chronic === 0 ? 0 : acute / chronic };
  });
}

/** The day with the highest ratio, the earliest of equal ones, leaving out a race day and the 6 days after it. */
export function peakAcwr(dailyLoad: ReadonlyMap<string, number>, monday: string, raceDates: string[] = []): AcwrDay {
  // Day i of the week lies `sinceRace + i` days after each race.
  const sinceRace = raceDates.map((race) => daysBetween(race, monday));
  const afterRace = (i: number) => sinceRace.some((days) => days + i >= 0 && days + i <= 6);
  const days = acwrSeries(dailyLoad, monday).filter((_, i) => !afterRace(i));
  if (days.length === 0) return { date: monday, acute: 0, chronic: 0, acwr: 0 };
  return days.reduce((peak, day) => (day.acwr > peak.acwr ? day : peak));
}

export function acwrFindings(monday: string, dailyLoad: ReadonlyMap<string, number>, raceDates: string[]): Finding[] {
  const peak = peakAcwr(dailyLoad, monday, raceDates);
  if (!isAbove(peak.acwr, 1.5) || isBelow(peak.chronic, 5)) return [];
  return [
    {
      id: `acwr:${monday}`,
      rule: 'acwr',
      severity: 'info',
      title: `Load spike: ACWR ${roundTo(peak.acwr, 2).toFixed(2)} on ${formatDate(peak.date)}`,
      detail: `Last 7 days average ${roundHalfUp(peak.acute)} load/day vs ${roundHalfUp(peak.chronic)} over 28 days (running + cycling + gym). Ratios above ~1.5 were linked with injury in team sports, but the ratio is contested and week-to-week change showed no link in runners: context, not a warning.`,
      fix: 'Spread the extra load over more weeks: shorten the long ride or run, or swap a quality session for an easy one.',
      weekStart: monday,
    },
  ];
}
