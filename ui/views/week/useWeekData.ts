import { useMemo } from 'react';
import type { Activity } from '../../engine/activities/activity';
import type { Finding } from '../../engine/checks/finding';
import { acwrWindow, loadByDay, longestRunByDay, runSpikeWindow } from '../../engine/checks/dayMaps';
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
import type { Session } from '../../engine/types';
import { longRunShareCap, marathonBuildBlocks } from '../../engine/week/longRunProgression';
import { generateWeek } from '../../engine/week/weekGenerator';
import { applyWeekEdits, emptyWeekEdits, sessionChoices, weekSessions } from '../../engine/week/weekSessions';
import { weekPlace } from './overview/weekPlace';
import type { WeekViewProps } from './weekViewProps';

const dayOf = (activity: Activity) => activity.startLocal.slice(0, 10);

/** Block findings of the plan that concern the week's run or ride block. */
function weekBlockFindings(all: readonly Finding[], blockIds: readonly string[]): Finding[] {
  return all.filter(
    (finding) => finding.blockId !== undefined && blockIds.includes(finding.blockId) && (finding.severity !== 'info' || finding.rule.startsWith('block-')),
  );
}

/**
 * Everything the Week view shows that it works out from its props, each value cached on exactly what it
 * reads, so selecting, hovering and dragging never generate a week again.
 */
export function useWeekData(props: WeekViewProps) {
  const { plan, activities, training, today, weekStart, editsByWeek, actualWeeks, metrics, hr } = props;
  const monday = mondayOf(weekStart);
  const context = useMemo(() => planningContextOf(training), [training]);
  const { vdot } = context;
  const stored = editsByWeek.get(monday);
  const edits = useMemo(() => stored ?? emptyWeekEdits(monday), [stored, monday]);
  const generated = useMemo(() => generateWeek(plan, monday, context, sessionChoices(edits)), [plan, monday, context, edits]);
  const sessions = useMemo(() => applyWeekEdits(generated, edits, context), [generated, edits, context]);
  const runBlock = useMemo(() => blockAt(plan, 'run', monday), [plan, monday]);
  const rideBlock = useMemo(() => blockAt(plan, 'ride', monday), [plan, monday]);
  const weekIndex = runBlock ? weeksBetween(runBlock.startWeek, monday) : null;

  const findings = useMemo(() => {
    const acwr = acwrWindow(monday);
    const spike = runSpikeWindow(monday);
    const longShare = runBlock && marathonBuildBlocks(plan, runBlock).length > 0 ? longRunShareCap : undefined;
    return weekFindings(monday, sessions, {
      generated,
      dailyLoad: loadByDay(plan, acwr.from, acwr.to, today, context, training.actualDaily, editsByWeek),
      raceDates: plan.races.filter((race) => race.lane === 'run').map((race) => race.date),
      longestRun: longestRunByDay(plan, spike.from, spike.to, today, context, training.actualLongestRun, editsByWeek),
      longRunMaxMin: longRunMaxMinutes(runBlock),
      ...(longShare !== undefined ? { longShareNote: longShare } : {}),
      vdot,
    });
  }, [monday, sessions, generated, plan, today, context, training, editsByWeek, runBlock, vdot]);

  const focus = useMemo(() => weekClassMinutes(monday, sessions, vdot), [monday, sessions, vdot]);

  const runsByWeek = useMemo(() => {
    const byWeek = new Map<string, Activity[]>();
    for (const activity of activities) {
      if (activity.sport !== 'run') continue;
      const week = mondayOf(dayOf(activity));
      const list = byWeek.get(week);
      if (list) list.push(activity);
      else byWeek.set(week, [activity]);
    }
    return byWeek;
  }, [activities]);

  const mixOptions = useMemo((): IntensityMixOptions | undefined => {
    const tests = hr?.lthr ?? [];
    if (tests.length === 0) return undefined;
    return { metrics, lthrOn: (date) => lthrOn(tests, date)?.lthr ?? null, bands: hrIntensitySplit };
  }, [hr, metrics]);

  const place = useMemo(() => {
    const todayMonday = mondayOf(today);
    const planned = (week: string): Session[] => (week === monday ? sessions : weekSessions(plan, week, context, editsByWeek.get(week)));
    return weekPlace(
      plan,
      monday,
      (week) => {
        if (week < todayMonday) {
          return { runKm: actualWeeks.get(week)?.runKm ?? 0, mix: actualIntensityMix(runsByWeek.get(week) ?? [], mixOptions) };
        }
        const list = planned(week);
        const runKm = list.filter((session) => session.sport === 'run').reduce((sum, session) => sum + session.km, 0);
        return { runKm, mix: plannedIntensityMix(list, vdot) };
      },
      today,
    );
  }, [plan, monday, sessions, context, editsByWeek, actualWeeks, runsByWeek, mixOptions, today, vdot]);

  const weekActivities = useMemo(() => {
    const sunday = addDays(monday, 6);
    return activities.filter((activity) => dayOf(activity) >= monday && dayOf(activity) <= sunday);
  }, [activities, monday]);

  const matches = useMemo(
    () => matchRunsToPlan(sessions, weekActivities.filter((activity) => dayOf(activity) <= today)),
    [sessions, weekActivities, today],
  );

  const allPlanFindings = useMemo(() => planFindings(plan, { today }), [plan, today]);
  const blockFindings = useMemo(
    () => weekBlockFindings(allPlanFindings, [runBlock?.id, rideBlock?.id].filter((id): id is string => id !== undefined)),
    [allPlanFindings, runBlock, rideBlock],
  );

  return { monday, context, vdot, edits, sessions, findings, focus, place, weekActivities, matches, blockFindings, runBlock, weekIndex };
}

export type WeekData = ReturnType<typeof useWeekData>;
