/**
 * Which recorded run was which planned run: on each day the closest distances pair first, so two runs
 * of 15 and 9 km on a day planned with 8 and 16 km pair 16↔15 and 8↔9. Races are left out (their
 * result is recorded apart), and a run on a day without a planned run stays unmatched.
 *
 * @example
 *   matchRunsToPlan(sessions, activities).get('strava:1') === 's-long'
 */
import type { Activity } from '../activities/activity';
import type { Session } from '../types';

interface DayGroup {
  sessions: Session[];
  activities: Activity[];
}

interface Pairing {
  session: Session;
  activity: Activity;
  cost: number;
}

function groupByDay(sessions: readonly Session[], activities: readonly Activity[]): Map<string, DayGroup> {
  const days = new Map<string, DayGroup>();
  for (const session of sessions) {
    if (session.sport !== 'run' || session.type === 'race') continue;
    const day = days.get(session.date) ?? { sessions: [], activities: [] };
    day.sessions.push(session);
    days.set(session.date, day);
  }
  for (const activity of activities) {
    if (activity.sport === 'run') days.get(activity.startLocal.slice(0, 10))?.activities.push(activity);
  }
  return days;
}

/** The relative distance gap, measured against at least 1 km so that tiny plans do not dominate. */
function pairingCost(session: Session, activity: Activity): number {
  return Math.abs(activity.distanceM / 1000 - session.km) / Math.max(1, session.km);
}

/** Activity id → session id. */
export function matchRunsToPlan(sessions: readonly Session[], activities: readonly Activity[]): Map<string, string> {
  const matches = new Map<string, string>();
  for (const day of groupByDay(sessions, activities).values()) {
    const pairings: Pairing[] = day.sessions.flatMap((session) =>
      day.activities.map((activity) => ({ session, activity, cost: pairingCost(session, activity) })),
    );
    // A stable sort: equal costs keep session order, then activity order.
    pairings.sort((a, b) => a.cost - b.cost);
    const takenSessions = new Set<Session>();
    for (const { session, activity } of pairings) {
      if (takenSessions.has(session) || matches.has(activity.id)) continue;
      takenSessions.add(session);
      matches.set(activity.id, session.id);
    }
  }
  return matches;
}
