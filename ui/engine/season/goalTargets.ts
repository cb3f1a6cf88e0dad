/**
 * The goal the views aim at: the next goal with a plausible target (a race goal of a run race or a
 * long-term goal), and the marathon goal of the fitness card.
 *
 * @example
 *   nextGoalTarget(plan, '2026-03-04')?.raceName === 'Spring Marathon'
 */
import { isMarathonRace } from '../plan/plan';
import { isPlausibleVdot, vdotFromPerformance } from '../paces/paces';
import type { Goal, LongTermGoal, Plan, Race, RaceGoal } from '../types';

export interface GoalTarget {
  label: string;
  targetTimeS: number;
  /** Null for a long-term goal. */
  raceName: string | null;
  /** The race date or the long-term goal's date. */
  date: string;
  distanceM: number;
}

const marathonMinM = 42_000;

export function hasPlausibleTarget(distanceM: number, targetTimeS: number): boolean {
  return distanceM > 0 && isPlausibleVdot(vdotFromPerformance(distanceM, targetTimeS));
}

export function raceGoalTarget(goal: RaceGoal, race: Race): GoalTarget | null {
  const distanceM = race.distanceM ?? 0;
  if (!hasPlausibleTarget(distanceM, goal.targetTimeS)) return null;
  return { label: goal.label, targetTimeS: goal.targetTimeS, raceName: race.name, date: race.date, distanceM };
}

function longTermTarget(goal: LongTermGoal, today: string): GoalTarget | null {
  if (goal.byDate < today || !hasPlausibleTarget(goal.distanceM, goal.targetTimeS)) return null;
  return { label: goal.label, targetTimeS: goal.targetTimeS, raceName: null, date: goal.byDate, distanceM: goal.distanceM };
}

function raceOf(plan: Plan, goal: Goal): Race | undefined {
  return goal.kind === 'race' ? plan.races.find((race) => race.id === goal.raceId) : undefined;
}

const byDate = (a: GoalTarget, b: GoalTarget) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0);

export function nextGoalTarget(plan: Plan, today: string): GoalTarget | null {
  const targets = plan.goals.flatMap((goal): GoalTarget[] => {
    if (goal.kind === 'longTerm') return [longTermTarget(goal, today)].filter((t): t is GoalTarget => t !== null);
    const race = raceOf(plan, goal);
    if (goal.kind !== 'race' || !race || race.lane !== 'run' || race.date < today) return [];
    return [raceGoalTarget(goal, race)].filter((t): t is GoalTarget => t !== null);
  });
  return targets.sort(byDate)[0] ?? null;
}

export function marathonGoalTarget(plan: Plan, today: string): GoalTarget | null {
  const raceTargets = plan.goals.flatMap((goal): GoalTarget[] => {
    const race = raceOf(plan, goal);
    if (goal.kind !== 'race' || !race || race.date < today || !isMarathonRace(race)) return [];
    return [raceGoalTarget(goal, race)].filter((t): t is GoalTarget => t !== null);
  });
  const first = raceTargets.sort(byDate)[0];
  if (first) return first;
  for (const goal of plan.goals) {
    if (goal.kind !== 'longTerm' || goal.distanceM < marathonMinM) continue;
    const target = longTermTarget(goal, today);
    if (target) return target;
  }
  return null;
}
