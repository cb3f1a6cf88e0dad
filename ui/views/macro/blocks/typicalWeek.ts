/**
 * The editor's sample week: a week from the middle of the block (never a cutback week while a later week
 * is left), generated over the plan with the edited copy in place of the stored block, shown day by day.
 *
 * @example
 *   typicalWeekIndex(makeBlock({ weeks: 8, cutbackEvery: 4 })) === 4 // the middle week 3 is a cutback week
 *   durationNoSeconds(2730) === '46'; durationNoSeconds(5400) === '1:30'
 */
import { addWeeks, weekdayIndex } from '../../../engine/dates/dates';
import { formatTime } from '../../../engine/dates/durations';
import type { PlanningContext } from '../../../engine/model/loadModel';
import { roundHalfUp } from '../../../engine/numbers/rounding';
import { blockWeeklyKm, isCutbackWeek } from '../../../engine/plan/plan';
import type { Block, Plan, Session } from '../../../engine/types';
import { generateWeek } from '../../../engine/week/weekGenerator';

export interface TypicalWeek {
  weekIndex: number;
  /** The week's planned km, rounded. */
  km: number;
  /** Run and gym sessions, Monday first. */
  sessions: Session[];
  runCount: number;
}

export function typicalWeekIndex(block: Block): number {
  let index = Math.floor((block.weeks - 1) / 2);
  while (index < block.weeks - 1 && isCutbackWeek(block, index)) index += 1;
  return index;
}

/** The plan with the copy in place of the block of its id, or added when the plan has none. */
function planWithBlock(plan: Plan, copy: Block): Plan {
  const present = plan.blocks.some((block) => block.id === copy.id);
  const blocks = present ? plan.blocks.map((block) => (block.id === copy.id ? copy : block)) : [...plan.blocks, copy];
  return { ...plan, blocks };
}

/** Null for a ride block or a length the copy cannot be saved with. */
export function typicalWeek(plan: Plan, copy: Block, context: PlanningContext): TypicalWeek | null {
  if (copy.lane !== 'run' || copy.weeks < 1) return null;
  const weekIndex = typicalWeekIndex(copy);
  const generated = generateWeek(planWithBlock(plan, copy), addWeeks(copy.startWeek, weekIndex), context);
  const sessions = generated.filter((session) => session.sport === 'run' || session.sport === 'gym');
  return {
    weekIndex,
    km: roundHalfUp(blockWeeklyKm(copy)[weekIndex]),
    sessions,
    runCount: sessions.filter((session) => session.sport === 'run').length,
  };
}

/** Seven lists, Monday first, of the sessions on each weekday. */
export function sessionsByWeekday(sessions: readonly Session[]): Session[][] {
  const days: Session[][] = Array.from({ length: 7 }, () => []);
  for (const session of sessions) days[weekdayIndex(session.date)].push(session);
  return days;
}

/** The clock time rounded half up to the minute, without its seconds: "46", "1:30". */
export function durationNoSeconds(seconds: number): string {
  return formatTime(roundHalfUp(seconds / 60) * 60).replace(/:\d\d$/, '');
}
