/**
 * What was done, as load: the load of each activity (its calibrated effort, else its minutes at a
 * per-sport rate), daily and weekly totals, and the fitness, fatigue and form curves over 42 and 7 days.
 *
 * @example
 *   activityLoad(thirtyMinuteRunWithoutEffort) → { load: 24, estimated: true }
 */
import { type Activity, type Sport, isImplausible } from '../activities/activity';
import { daysThrough, mondayOf } from '../dates/dates';

/** Load per minute of an activity without an effort. */
export const timeLoadFactors: Record<Sport, number> = { run: 0.8, ride: 0.5, swim: 0.7, strength: 0.4, other: 0.3 };

/** Days over which fitness (chronic load) averages. */
export const ctlDays = 42;
/** Days over which fatigue (acute load) averages. */
export const atlDays = 7;

export interface ActivityLoad {
  load: number;
  /** True when the load comes from time alone, without an effort. */
  estimated: boolean;
}

export interface LoadPoint {
  date: string;
  load: number;
  /** Fitness. */
  ctl: number;
  /** Fatigue. */
  atl: number;
  /** Form: fitness − fatigue as they stood before the day. */
  tsb: number;
}

export interface WeekActuals {
  weekStart: string;
  runKm: number;
  rideKm: number;
  hours: number;
  load: number;
}

const dayOf = (activity: Activity) => activity.startLocal.slice(0, 10);

export function activityLoad(activity: Activity): ActivityLoad {
  if (isImplausible(activity)) return { load: 0, estimated: false };
  return { load: plausibleLoad(activity), estimated: activity.relativeEffort === null };
}

// activityLoad's number for a plausible activity, for the pass over every activity, which would otherwise
// make a record each.
function plausibleLoad(activity: Activity): number {
  if (activity.relativeEffort !== null) return activity.relativeEffort;
  return (activity.movingTimeS / 60) * timeLoadFactors[activity.sport];
}

/**
 * `compute` kept per list of activities: the root's derived state and the views read the same list's
 * totals, which are worked out once for it. A list is never changed once handed out; a new list is new.
 */
export function perActivityList<Result>(compute: (activities: readonly Activity[]) => Result): (activities: readonly Activity[]) => Result {
  const kept = new WeakMap<readonly Activity[], Result>();
  return (activities) => {
    if (kept.has(activities)) return kept.get(activities) as Result;
    const result = compute(activities);
    kept.set(activities, result);
    return result;
  };
}

interface ActivityTotals {
  dailyLoad: ReadonlyMap<string, number>;
  dailyLongestRun: ReadonlyMap<string, number>;
  weeks: WeekActuals[];
}

// The daily and weekly totals in one pass: each is read at start, and a pass over ten years of activities
// costs more in working out each one's day and plausibility than in the sums themselves.
const activityTotals: (activities: readonly Activity[]) => ActivityTotals = perActivityList((activities) => {
  const loads = new Map<string, number>();
  const longestRuns = new Map<string, number>();
  const weeks = new Map<string, WeekActuals>();
  // Many activities share a day: each day's Monday is worked out once.
  const mondays = new Map<string, string>();
  for (const activity of activities) {
    const day = dayOf(activity);
    const implausible = isImplausible(activity);
    const load = implausible ? 0 : plausibleLoad(activity);
    loads.set(day, (loads.get(day) ?? 0) + load);
    if (activity.sport === 'run') longestRuns.set(day, Math.max(longestRuns.get(day) ?? 0, activity.distanceM / 1000));
    if (implausible) continue;
    let weekStart = mondays.get(day);
    if (weekStart === undefined) {
      weekStart = mondayOf(day);
      mondays.set(day, weekStart);
    }
    const week = weeks.get(weekStart) ?? { weekStart, runKm: 0, rideKm: 0, hours: 0, load: 0 };
    if (activity.sport === 'run') week.runKm += activity.distanceM / 1000;
    if (activity.sport === 'ride') week.rideKm += activity.distanceM / 1000;
    week.hours += activity.movingTimeS / 3600;
    week.load += load;
    weeks.set(weekStart, week);
  }
  const weeksInOrder = [...weeks.values()].sort((a, b) => (a.weekStart < b.weekStart ? -1 : 1));
  return { dailyLoad: loads, dailyLongestRun: longestRuns, weeks: weeksInOrder };
});

/** The load of each day with activities. */
export const dailyLoad = (activities: readonly Activity[]): ReadonlyMap<string, number> => activityTotals(activities).dailyLoad;

/** The longest run of each day in km. */
export const dailyLongestRun = (activities: readonly Activity[]): ReadonlyMap<string, number> => activityTotals(activities).dailyLongestRun;

/** One point per day from..to; a day's form uses fitness and fatigue as they stood before it. */
export function fitnessSeries(
  activities: readonly Activity[],
  from: string,
  to: string,
  start: { ctl: number; atl: number } = { ctl: 0, atl: 0 },
): LoadPoint[] {
  const loads = dailyLoad(activities);
  const series: LoadPoint[] = [];
  let { ctl, atl } = start;
  for (const date of daysThrough(from, to)) {
    const load = loads.get(date) ?? 0;
    const tsb = ctl - atl;
    ctl += (load - ctl) / ctlDays;
    atl += (load - atl) / atlDays;
    series.push({ date, load, ctl, atl, tsb });
  }
  return series;
}

/** Totals of the weeks with activities, oldest first; implausible activities are left out. */
export const weeklyActuals = (activities: readonly Activity[]): readonly Readonly<WeekActuals>[] => activityTotals(activities).weeks;
