import { useCallback, useMemo } from 'react';
import type { Activity } from '../../engine/activities/activity';
import { activitiesSince } from '../../engine/activities/activitiesSince';
import type { Finding } from '../../engine/checks/finding';
import { acwrWindow, loadByDayOf, longestRunByDayOf, runSpikeWindow } from '../../engine/checks/dayMaps';
import { planFindings } from '../../engine/checks/planFindings';
import { weekFindings } from '../../engine/checks/weekFindings';
import { addDays, mondayOf, weeksBetween } from '../../engine/dates/dates';
import { lthrOn } from '../../engine/hr/hrProfile';
import { hrIntensitySplit } from '../../engine/hr/hrZones';
import { actualIntensityMix, type IntensityMixOptions } from '../../engine/model/intensity';
import { planningContextOf } from '../../engine/model/trainingModel';
import { weekClassMinutes } from '../../engine/intensityClasses/weekFocus';
import { plannedIntensityMix } from '../../engine/intensityClasses/distribution';
import { blockAt } from '../../engine/plan/plan';
import { longRunMaxMinutes } from '../../engine/plan/planLevel';
import { matchRunsToPlan } from '../../engine/runAnalysis/matchRuns';
import type { Plan, Session } from '../../engine/types';
import { longRunShareCap, marathonBuildBlocks } from '../../engine/week/longRunProgression';
import { keptWeekMemo } from '../../engine/week/weekSessionMemo';
import { emptyWeekEdits } from '../../engine/week/weekSessions';
import { cachedByKey, cachedByObject } from '../../engine/identity/keepIdentity';
import { weekPlace, type WeeklyTotals } from './overview/weekPlace';
import type { WeekViewProps } from './weekViewProps';

type WeekTotals = ReturnType<WeeklyTotals>;

const dayOf = (activity: Activity) => activity.startLocal.slice(0, 10);

/** Block findings of the plan that concern the week's run or ride block. */
function weekBlockFindings(all: readonly Finding[], blockIds: readonly string[]): Finding[] {
  return all.filter(
    (finding) => finding.blockId !== undefined && blockIds.includes(finding.blockId) && (finding.severity !== 'info' || finding.rule.startsWith('block-')),
  );
}

interface ActivitiesByWeek {
  all: (monday: string) => readonly Activity[];
  runs: (monday: string) => readonly Activity[];
}

// What the view works out over the whole plan or all activities is kept beyond the view, on the very
// objects it came from (a reload that changes nothing keeps them): coming back to the Week view finds
// it done, and its weeks generated.
const byWeekOf = new WeakMap<readonly Activity[], ActivitiesByWeek>();
const planFindingsOf = new WeakMap<Plan, { today: string; findings: Finding[] }>();

/** Every activity and every run of a week, by its Monday, each list in the order of `activities`; a week is cut out once asked for. */
function activitiesByWeek(activities: readonly Activity[]): ActivitiesByWeek {
  let byWeek = byWeekOf.get(activities);
  if (!byWeek) {
    const all = cachedByKey((monday: string) => activitiesSince(activities, monday, addDays(monday, 7)));
    byWeek = { all, runs: cachedByKey((monday: string) => all(monday).filter((activity) => activity.sport === 'run')) };
    byWeekOf.set(activities, byWeek);
  }
  return byWeek;
}

function keptPlanFindings(plan: Plan, today: string): Finding[] {
  const kept = planFindingsOf.get(plan);
  if (kept?.today === today) return kept.findings;
  const findings = planFindings(plan, { today });
  planFindingsOf.set(plan, { today, findings });
  return findings;
}

/**
 * Everything the Week view shows that it works out from its props, each value cached on exactly what it
 * reads. Weeks are generated through a memo that outlives the shown week, so a week switch generates
 * only the weeks that come into view, and selecting, hovering and dragging generate none.
 */
export function useWeekData(props: WeekViewProps) {
  const { plan, activities, training, today, weekStart, editsByWeek, actualWeeks, metrics, hr } = props;
  const monday = mondayOf(weekStart);
  const { context, memo } = useMemo(() => keptWeekMemo(plan, planningContextOf(training)), [plan, training]);
  const { vdot } = context;
  const sessionsOf = useCallback((week: string) => memo.sessions(week, editsByWeek.get(week)), [memo, editsByWeek]);
  const stored = editsByWeek.get(monday);
  const edits = useMemo(() => stored ?? emptyWeekEdits(monday), [stored, monday]);
  const generated = useMemo(() => memo.generated(monday, edits), [memo, monday, edits]);
  const sessions = useMemo(() => memo.sessions(monday, edits), [memo, monday, edits]);
  const runBlock = useMemo(() => blockAt(plan, 'run', monday), [plan, monday]);
  const rideBlock = useMemo(() => blockAt(plan, 'ride', monday), [plan, monday]);
  const weekIndex = runBlock ? weeksBetween(runBlock.startWeek, monday) : null;

  const findings = useMemo(() => {
    const acwr = acwrWindow(monday);
    const spike = runSpikeWindow(monday);
    const longShare = runBlock && marathonBuildBlocks(plan, runBlock).length > 0 ? longRunShareCap : undefined;
    return weekFindings(monday, sessions, {
      generated,
      dailyLoad: loadByDayOf(sessionsOf, acwr.from, acwr.to, today, training.actualDaily),
      raceDates: plan.races.filter((race) => race.lane === 'run').map((race) => race.date),
      longestRun: longestRunByDayOf(sessionsOf, spike.from, spike.to, today, training.actualLongestRun),
      longRunMaxMin: longRunMaxMinutes(runBlock),
      ...(longShare !== undefined ? { longShareNote: longShare } : {}),
      vdot,
    });
  }, [monday, sessions, generated, plan, today, training, sessionsOf, runBlock, vdot]);

  const focus = useMemo(() => weekClassMinutes(monday, sessions, vdot), [monday, sessions, vdot]);

  const byWeek = useMemo(() => activitiesByWeek(activities), [activities]);

  const mixOptions = useMemo((): IntensityMixOptions | undefined => {
    const tests = hr?.lthr ?? [];
    if (tests.length === 0) return undefined;
    return { metrics, lthrOn: (date) => lthrOn(tests, date)?.lthr ?? null, bands: hrIntensitySplit };
  }, [hr, metrics]);

  // Each strip week's totals are worked out once for what they read: a week switch adds only the week
  // that comes into the strip.
  const doneTotals = useMemo(
    () =>
      cachedByKey(
        (week: string): WeekTotals => ({
          runKm: actualWeeks.get(week)?.runKm ?? 0,
          mix: actualIntensityMix(byWeek.runs(week), mixOptions),
        }),
      ),
    [actualWeeks, byWeek, mixOptions],
  );
  const plannedMix = useMemo(() => cachedByObject((list: readonly Session[]) => plannedIntensityMix(list, vdot)), [vdot]);
  const place = useMemo(() => {
    const todayMonday = mondayOf(today);
    return weekPlace(
      plan,
      monday,
      (week) => {
        if (week < todayMonday) return doneTotals(week);
        const list = sessionsOf(week);
        const mix = plannedMix(list);
        const runKm = list.filter((session) => session.sport === 'run').reduce((sum, session) => sum + session.km, 0);
        return { runKm, mix };
      },
      today,
    );
  }, [plan, monday, sessionsOf, doneTotals, plannedMix, today]);

  const weekActivities = byWeek.all(monday);

  const matches = useMemo(
    () => matchRunsToPlan(sessions, weekActivities.filter((activity) => dayOf(activity) <= today)),
    [sessions, weekActivities, today],
  );

  const allPlanFindings = useMemo(() => keptPlanFindings(plan, today), [plan, today]);
  const blockFindings = useMemo(
    () => weekBlockFindings(allPlanFindings, [runBlock?.id, rideBlock?.id].filter((id): id is string => id !== undefined)),
    [allPlanFindings, runBlock, rideBlock],
  );

  return { monday, context, vdot, edits, sessions, findings, focus, place, weekActivities, matches, blockFindings, runBlock, weekIndex };
}

export type WeekData = ReturnType<typeof useWeekData>;
