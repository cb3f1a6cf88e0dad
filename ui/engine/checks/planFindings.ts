/**
 * The plan checks: every plan rule run over the whole macro plan, listed critical first and then by
 * week. The Macro plan view passes actual volumes and longest runs; the Week view passes the plan only.
 *
 * @example
 *   planFindings(makePlan(), { today: '2026-03-04' }) → []
 */
import { mondayOf } from '../dates/dates';
import { blockEnd } from '../plan/plan';
import type { Plan } from '../types';
import { blockFindings } from './blockRules';
import { type Finding, sortFindings } from './finding';
import { goalFindings } from './goalRules';
import type { PlanCheckContext } from './planWeeks';
import { aRacesCloseFindings, isUpcoming, overlapFindings, recoveryFindings, taperFindings } from './raceRules';
import { gapFindings, planStartFindings, taperDepthFindings, volumeJumpFindings } from './volumeRules';

export function planFindings(plan: Plan, context: PlanCheckContext): Finding[] {
  const { today } = context;
  const thisMonday = mondayOf(today);
  const upcoming = plan.races.filter((race) => isUpcoming(race, today));
  return sortFindings([
    ...overlapFindings(plan),
    ...upcoming.flatMap((race) => [...taperFindings(plan, race), ...recoveryFindings(plan, race)]),
    ...gapFindings(plan, today),
    ...volumeJumpFindings(plan, context),
    ...taperDepthFindings(plan, today),
    ...planStartFindings(plan, context),
    ...aRacesCloseFindings(plan, today),
    ...plan.goals.flatMap((goal) => goalFindings(plan, goal, context)),
    ...plan.blocks.filter((block) => block.lane === 'run' && blockEnd(block) >= thisMonday).flatMap(blockFindings),
  ]);
}
