import { makeActivity } from '../../engine/activities/activityFixtures';
import type { Activity } from '../../engine/activities/activity';
import { addDays, weekdayIndex } from '../../engine/dates/dates';
import type { ReferenceResult } from '../../engine/model/fitness';

export const reference: ReferenceResult = { label: 'Half marathon', distanceM: 21_097.5, timeS: 5400, date: '2025-10-05' };

/**
 * `days` days of training ending on `asOf`: easy runs with heart rate on four weekdays, a long run on
 * Sundays and a ride on Wednesdays, varied a little from week to week.
 */
export function trainingHistory(asOf: string, days: number, rides = true): Activity[] {
  const activities: Activity[] = [];
  for (let i = days - 1; i >= 0; i -= 1) {
    const date = addDays(asOf, -i);
    const weekday = weekdayIndex(date);
    const wave = (i % 28) / 28;
    if (weekday === 6) {
      const km = 20 + 8 * wave;
      activities.push(makeActivity({ id: `run:${date}`, startLocal: `${date}T08:00:00`, name: 'Long run', distanceM: km * 1000, movingTimeS: km * 330, avgHr: 148, source: 'garmin' }));
    } else if (weekday === 2 && rides) {
      activities.push(makeActivity({ id: `ride:${date}`, startLocal: `${date}T17:00:00`, sport: 'ride', sourceSportType: 'Ride', name: 'Ride', distanceM: 40_000, movingTimeS: 5400, avgHr: 130 }));
    } else if (weekday !== 4) {
      const km = 10 + 4 * wave;
      activities.push(makeActivity({ id: `run:${date}`, startLocal: `${date}T07:00:00`, name: 'Easy run', distanceM: km * 1000, movingTimeS: km * 320, avgHr: 145, source: 'garmin' }));
    }
  }
  return activities;
}
