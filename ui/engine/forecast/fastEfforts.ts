/**
 * Today's VO2max and speed from the fastest efforts of recent runs with a file: best 3 and 5 km and
 * best 12 minutes for VO2max, best 1 km for speed, each as a share of the goal's VDOT.
 *
 * @example
 *   fastEfforts(activities, metrics, today, 91, 50).speed.shown // "VDOT 52.3 · best 1 km"
 */
import type { Activity } from '../activities/activity';
import { activitiesSince } from '../activities/activitiesSince';
import { addDays } from '../dates/dates';
import type { ActivityMetrics } from '../metrics/activityMetrics';
import { effortVdot } from '../paces/paces';
import { roundHalfUp, roundTo } from '../numbers/rounding';

export interface FastEffort {
  quality: 'vo2max' | 'speed';
  /** One decimal, or null. */
  pct: number | null;
  shown: string;
  date: string | null;
}

export interface FastEfforts {
  vo2max: FastEffort;
  speed: FastEffort;
}

interface Candidate {
  vdot: number;
  label: string;
  date: string;
}

/** The effort as a candidate, none when no athlete runs it. */
function candidate(distanceM: number, timeS: number, label: string, date: string): Candidate[] {
  const vdot = effortVdot(distanceM, timeS);
  return vdot === null ? [] : [{ vdot, label, date }];
}

function candidates(metrics: ActivityMetrics, date: string): { speed: Candidate[]; vo2max: Candidate[] } {
  const speed: Candidate[] = [];
  const vo2max: Candidate[] = [];
  for (const best of metrics.bestDistances) {
    const found = candidate(best.distanceM, best.timeS, `best ${best.distanceM / 1000} km`, date);
    if (best.distanceM === 1000) speed.push(...found);
    if (best.distanceM === 3000 || best.distanceM === 5000) vo2max.push(...found);
  }
  for (const best of metrics.bestDurations) {
    if (best.durationS === 720) vo2max.push(...candidate(best.distanceM, best.durationS, 'best 12′', date));
  }
  return { speed, vo2max };
}

function effort(quality: FastEffort['quality'], found: readonly Candidate[], goalVdot: number): FastEffort {
  const best = found.reduce<Candidate | null>((top, c) => (top === null || c.vdot > top.vdot ? c : top), null);
  if (!best) return { quality, pct: null, shown: 'no fast efforts with a file', date: null };
  return {
    quality,
    pct: roundHalfUp((best.vdot / goalVdot) * 1000) / 10,
    shown: `VDOT ${roundTo(best.vdot, 1).toFixed(1)} · ${best.label}`,
    date: best.date,
  };
}

export function fastEfforts(
  activities: readonly Activity[],
  metrics: ReadonlyMap<string, ActivityMetrics>,
  today: string,
  days: number,
  goalVdot: number,
): FastEfforts {
  const from = addDays(today, -days);
  const speed: Candidate[] = [];
  const vo2max: Candidate[] = [];
  for (const run of activitiesSince(activities, from)) {
    const date = run.startLocal.slice(0, 10);
    const found = metrics.get(run.id);
    if (run.sport !== 'run' || !found || date <= from || date > today) continue;
    const own = candidates(found, date);
    speed.push(...own.speed);
    vo2max.push(...own.vo2max);
  }
  return { vo2max: effort('vo2max', vo2max, goalVdot), speed: effort('speed', speed, goalVdot) };
}
