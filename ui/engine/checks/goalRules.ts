/**
 * Plan rules about goals: a long-term goal without a target race, weeks planned under a consistency
 * goal, and whether the build before a marathon goal has the volume and the long runs it needs.
 */
import { addWeeks, formatDate, mondayOf } from '../dates/dates';
import { formatTime } from '../dates/durations';
import { isMarathonRace, laneWeeks, planEnd } from '../plan/plan';
import { roundHalfUp } from '../numbers/rounding';
import type { ConsistencyGoal, Goal, LongTermGoal, Plan, Race, RaceGoal } from '../types';
import { isAtLeast, isBelow } from './compare';
import type { Finding } from './finding';
import { keyLongRunKm, minKeyLongRuns, peakKmForMarathonTime, restBlockKinds } from './planTables';
import { type PlanCheckContext, formatWeekSpan, groupConsecutiveWeeks, runWeeksWithActuals } from './planWeeks';
import { isUpcoming } from './raceRules';
import { countOf } from '../numbers/shown';

export function goalFindings(plan: Plan, goal: Goal, context: PlanCheckContext): Finding[] {
  switch (goal.kind) {
    case 'race':
      return raceGoalFindings(plan, goal, context);
    case 'longTerm':
      return goalNoRaceFindings(plan, goal, context.today);
    case 'consistency':
      return consistencyFindings(plan, goal, context.today);
  }
}

function goalNoRaceFindings(plan: Plan, goal: LongTermGoal, today: string): Finding[] {
  const hasRace = plan.goals.some((other) => {
    if (other.kind !== 'race' || other.targetTimeS > goal.targetTimeS) return false;
    const race = plan.races.find((r) => r.id === other.raceId);
    return (
      race !== undefined &&
      isUpcoming(race, today) &&
      race.date <= goal.byDate &&
      Math.abs((race.distanceM ?? 0) - goal.distanceM) < 500
    );
  });
  if (hasRace) return [];
  return [
    {
      id: `goal-no-race:${goal.id}`,
      rule: 'goal-no-race',
      severity: 'info',
      title: `No race planned yet for “${goal.label}”`,
      detail: `Long-term goal (by ${formatDate(goal.byDate)}) with no target race on the plan yet.`,
      fix: `Add a target race before ${formatDate(goal.byDate)} when you're ready.`,
      goalId: goal.id,
    },
  ];
}

function consistencyFindings(plan: Plan, goal: ConsistencyGoal, today: string): Finding[] {
  const end = planEnd(plan);
  if (end === null) return [];
  const low = laneWeeks(plan, goal.lane, today, end).filter(
    (week) => week.kind !== null && !restBlockKinds.includes(week.kind) && isBelow(week.km, goal.minWeeklyKm),
  );
  return groupConsecutiveWeeks(low.map((week) => week.weekStart)).map((span) => ({
    id: `consistency:${goal.id}:${span[0]}`,
    rule: 'consistency',
    severity: 'warning',
    title: `Below “${goal.label}”`,
    detail: `${formatWeekSpan(span)} is planned under ${goal.minWeeklyKm} km/week outside recovery or taper.`,
    fix: `Raise those weeks to ${goal.minWeeklyKm} km, or mark the block as recovery if that's the intent.`,
    weekStart: span[0],
    goalId: goal.id,
  }));
}

interface MarathonBuild {
  race: Race;
  raceWeek: string;
  peak: number;
  typical: number;
  keyKm: number;
  /** Weeks of the build with a key long run; only known when the context gives the longest runs. */
  longRuns?: number;
  peakBlockName?: string;
}

function marathonBuild(plan: Plan, goal: RaceGoal, race: Race, context: PlanCheckContext): MarathonBuild {
  const raceWeek = mondayOf(race.date);
  const weeks = runWeeksWithActuals(plan, context, addWeeks(raceWeek, -16), addWeeks(raceWeek, -1));
  const peak = roundHalfUp(Math.max(0, ...weeks.map((week) => week.km)));
  const keyKm = context.keyLongKm ?? keyLongRunKm;
  const longestRunKm = context.longestRunKm;
  const peakWeek = weeks.find((week) => roundHalfUp(week.km) === peak);
  return {
    race,
    raceWeek,
    peak,
    typical: peakKmForMarathonTime(goal.targetTimeS),
    keyKm,
    longRuns: longestRunKm && weeks.filter((week) => isAtLeast(longestRunKm(week.weekStart), keyKm - 0.25)).length,
    peakBlockName: plan.blocks.find((block) => block.id === peakWeek?.blockId)?.name,
  };
}

function raceGoalFindings(plan: Plan, goal: RaceGoal, context: PlanCheckContext): Finding[] {
  const race = plan.races.find((r) => r.id === goal.raceId);
  if (!race || !isUpcoming(race, context.today) || !isMarathonRace(race)) return [];
  const build = marathonBuild(plan, goal, race, context);
  const findings = [goalFitFinding(goal, build)];
  // The long runs belong to the race, not to the goal: two goals on one race get the note once, on the first.
  const firstOnRace = plan.goals.find((other) => other.kind === 'race' && other.raceId === race.id) === goal;
  if (firstOnRace && build.longRuns !== undefined && build.longRuns < minKeyLongRuns) findings.push(longRunsFinding(goal, build));
  return findings;
}

function goalFitFinding(goal: RaceGoal, build: MarathonBuild): Finding {
  const fits = build.peak >= build.typical;
  const phrase = build.keyKm >= keyLongRunKm ? '32 km or more' : `32 km or 3 h (${build.keyKm} km at your easy pace) or more`;
  const runs = build.longRuns === undefined ? '' : ` ${countOf(build.longRuns, 'run')} of ${phrase} in those weeks.`;
  const finding: Finding = {
    id: `goal-fit:${goal.id}`,
    rule: 'goal-fit',
    severity: fits ? 'info' : 'warning',
    title: fits ? `Volume fits “${goal.label}”` : `Peak volume may be low for “${goal.label}”`,
    detail: `Peak ${build.peak} km/week in the 16 weeks before ${build.race.name}; runners targeting ${formatTime(goal.targetTimeS)} typically peak around ${build.typical} km/week (rule of thumb, not a guarantee).${runs}`,
    weekStart: build.raceWeek,
    raceId: build.race.id,
    goalId: goal.id,
  };
  if (!fits) {
    const where = build.peakBlockName === undefined ? 'your build' : `“${build.peakBlockName}”`;
    finding.fix = `Raise the peak of ${where} towards ${build.typical} km, or extend the volume phase.`;
  }
  return finding;
}

function longRunsFinding(goal: RaceGoal, build: MarathonBuild): Finding {
  const count = build.longRuns ?? 0;
  const lead = count === 0 ? 'No long runs' : `Only ${count} long run`;
  const fullKey = build.keyKm >= keyLongRunKm;
  const distance = fullKey ? `${keyLongRunKm} km+` : `${build.keyKm} km+ (3 h)`;
  const easyPace = fullKey ? '' : ` At your easy pace 3 hours is ${build.keyKm} km, so that counts.`;
  return {
    id: `long-runs-32:${goal.id}`,
    rule: 'long-runs-32',
    severity: 'info',
    title: `${lead} of ${distance} before ${build.race.name}`,
    detail: `Across 85 studies, more runs of ${keyLongRunKm} km or more in the pre-marathon block went with faster marathons, and published plans converge on a longest run of 30–32 km.${easyPace} The plan has ${count} in the 16 weeks before the race.`,
    fix: `Plan at least 2 long runs of ${build.keyKm}+ km in the build (raise the build's peak, or override a long-run week).`,
    weekStart: build.raceWeek,
    raceId: build.race.id,
    goalId: goal.id,
  };
}
