/**
 * The plan step: what the library would lay out for the goal race, or why it lays out nothing, and the
 * blocks change that creates the plan.
 *
 * @example
 *   planProposal({ plan, raceId: 'r1', distance: 'marathon', targetS: null, activities, today })
 *     → { kind: 'plan', weeks: 16, currentKm: 40, peak: { km: 50, reason: '30 % above your current volume' }, … }
 */
import type { Activity } from '../../engine/activities/activity';
import { addWeeks, mondayOf, weeksBetween } from '../../engine/dates/dates';
import { type PeakSuggestion, maxPlanWeeks, minPlanWeeks, reasonInBrackets, suggestPeakKm } from '../../engine/library/planLibrary';
import { type BlocksChange, applyLibraryPlan } from '../../engine/library/planLibraryPlacement';
import { weeklyActuals } from '../../engine/model/load';
import { roundHalfUp } from '../../engine/numbers/rounding';
import type { GoalDistance, Plan, Race } from '../../engine/types';

export type PlanProposal =
  | { kind: 'noRace' }
  | { kind: 'tooClose'; race: Race; weeksToRace: number }
  | { kind: 'plan'; race: Race; distance: GoalDistance; weeks: number; currentKm: number | null; peak: PeakSuggestion };

export interface ProposalInput {
  plan: Plan;
  raceId: string | null;
  distance: GoalDistance;
  /** The goal's target time, when one was given. */
  targetS: number | null;
  activities: readonly Activity[];
  today: string;
}

/** The mean run km of the four weeks before this one, to whole km; null when there were none. */
export function currentWeeklyKm(activities: readonly Activity[], today: string): number | null {
  const byWeek = new Map(weeklyActuals(activities).map((week) => [week.weekStart, week.runKm]));
  const monday = mondayOf(today);
  const weeks = [1, 2, 3, 4].map((back) => byWeek.get(addWeeks(monday, -back)) ?? 0);
  const mean = roundHalfUp(weeks.reduce((sum, km) => sum + km, 0) / weeks.length);
  return mean > 0 ? mean : null;
}

export function planProposal({ plan, raceId, distance, targetS, activities, today }: ProposalInput): PlanProposal {
  const race = plan.races.find((candidate) => candidate.id === raceId);
  if (!race) return { kind: 'noRace' };
  const weeksToRace = weeksBetween(mondayOf(today), mondayOf(race.date)) + 1;
  if (weeksToRace < minPlanWeeks) return { kind: 'tooClose', race, weeksToRace };
  const currentKm = currentWeeklyKm(activities, today);
  const peak = suggestPeakKm(distance, currentKm ?? undefined, targetS ?? undefined);
  return { kind: 'plan', race, distance, weeks: Math.min(maxPlanWeeks, weeksToRace), currentKm, peak };
}

/** The suggestion's reason as it reads inside the proposal's brackets. */
export function proposalReason(reason: string): string {
  return reasonInBrackets(reason);
}

/** The library plan for the proposal, with a recovery block after the race, as one blocks change. */
export function proposedPlanChange(plan: Plan, proposal: Extract<PlanProposal, { kind: 'plan' }>): BlocksChange {
  const request = {
    distance: proposal.distance,
    weeks: proposal.weeks,
    peakKm: proposal.peak.km,
    raceDate: proposal.race.date,
    currentKm: proposal.currentKm ?? undefined,
  };
  return applyLibraryPlan(plan, request, { addRecovery: true }).change;
}
