/**
 * Plan rules about the run lane's weekly volume: weeks without a block, jumps over the weeks before,
 * tapers that cut too little or too much, and a plan that starts far above what was actually run.
 */
import { addWeeks, formatDate, mondayOf, weeksBetween } from '../dates/dates';
import { blockEnd, blockWeeklyKm, laneWeeks, planEnd } from '../plan/plan';
import { roundHalfUp } from '../numbers/rounding';
import type { Block, LaneWeek, Plan } from '../types';
import { isAbove, isAtLeast, isBelow } from './compare';
import type { Finding } from './finding';
import { type PlanCheckContext, formatWeekSpan, groupConsecutiveWeeks, runWeeksWithActuals } from './planWeeks';

function blockById(plan: Plan, id: string | null): Block | undefined {
  return plan.blocks.find((block) => block.id === id);
}

export function gapFindings(plan: Plan, today: string): Finding[] {
  const end = planEnd(plan);
  if (end === null) return [];
  const empty = laneWeeks(plan, 'run', today, end).filter((week) => week.blockId === null);
  return groupConsecutiveWeeks(empty.map((week) => week.weekStart)).map((span) => {
    const n = weeksBetween(span[0], span[1]) + 1;
    return {
      id: `gap:${span[0]}`,
      rule: 'gap',
      severity: n >= 2 ? 'warning' : 'info',
      title: `${n} unplanned running week${n > 1 ? 's' : ''}`,
      detail: `${formatWeekSpan(span)} has no running block. The time between plans is where progress usually slips.`,
      fix: 'Fill it with recovery, base or maintenance, or extend a neighbouring block.',
      weekStart: span[0],
    };
  });
}

const noJumpKinds = ['recovery', 'returnToRun'];

/** The week with the most km among the weeks given; on equal km the latest. */
function biggestWeek(weeks: LaneWeek[]): LaneWeek {
  return weeks.reduce((best, week) => (week.km >= best.km ? week : best));
}

export function volumeJumpFindings(plan: Plan, context: PlanCheckContext): Finding[] {
  const end = planEnd(plan);
  if (end === null) return [];
  const threshold = context.jumpThreshold ?? 0.15;
  const weeks = runWeeksWithActuals(plan, context, addWeeks(mondayOf(context.today), -3), end);
  return weeks.slice(3).flatMap((week, i): Finding[] => {
    const block = blockById(plan, week.blockId);
    if (!block || noJumpKinds.includes(block.kind)) return [];
    const reference = biggestWeek(weeks.slice(i, i + 3));
    const jumps = reference.km > 0 && isAbove(week.km, reference.km * (1 + threshold)) && isAtLeast(week.km - reference.km, 5);
    if (!jumps) return [];
    return [
      {
        id: `volume-jump:${week.weekStart}`,
        rule: 'volume-jump',
        severity: 'info',
        title: `+${roundHalfUp((week.km / reference.km - 1) * 100)}% running volume in week of ${formatDate(week.weekStart)}`,
        detail: `${week.km} km planned in “${block.name}”, compared with ${reference.km} km in the week of ${formatDate(reference.weekStart)} (the highest of the previous 3 weeks). A large study found no link between weekly increases and injury, but single runs much longer than usual do raise the risk: check the long runs of that week.`,
        fix: `Start “${block.name}” around ${roundHalfUp(reference.km * 1.1)} km, or add a transition week.`,
        weekStart: week.weekStart,
        blockId: block.id,
      },
    ];
  });
}

export function taperDepthFindings(plan: Plan, today: string): Finding[] {
  return plan.blocks
    .filter((taper) => taper.kind === 'taper' && blockEnd(taper) >= today)
    .flatMap((taper) => {
      const preceding = plan.blocks.find(
        (b) => b.id !== taper.id && b.lane === taper.lane && addWeeks(b.startWeek, b.weeks) === taper.startWeek,
      );
      if (!preceding) return [];
      const peak = Math.max(...blockWeeklyKm(preceding));
      if (peak <= 0) return [];
      const last = blockWeeklyKm(taper).at(-1) ?? peak;
      const cut = 1 - last / peak;
      if (isAtLeast(cut, 0.35) && !isAbove(cut, 0.7)) return [];
      return [taperDepthFinding(taper, preceding, { peak, last, cut })];
    });
}

/** How the last taper week stands to the peak: a taper that keeps or adds volume is above it, not below. */
export function cutWords(cut: number): string {
  const percent = roundHalfUp(cut * 100);
  if (percent > 0) return `${percent} % below`;
  if (percent < 0) return `${-percent} % above`;
  return 'as much as';
}

function taperDepthFinding(taper: Block, preceding: Block, { peak, last, cut }: { peak: number; last: number; cut: number }): Finding {
  const shallow = isBelow(cut, 0.35);
  const aim = `Aim for about ${roundHalfUp(peak * 0.5)} km in race week`;
  return {
    id: `taper-depth:${taper.id}`,
    rule: 'taper-depth',
    severity: 'info',
    title: `“${taper.name}” is a ${shallow ? 'shallow' : 'very deep'} taper`,
    detail: `The last taper week is ${roundHalfUp(last)} km, ${cutWords(cut)} the ${roundHalfUp(peak)} km peak of “${preceding.name}”. A meta-analysis of tapering studies found the best results with a 41–60 % cut in volume, intensity kept (rule of thumb).`,
    fix: shallow ? `${aim}.` : `${aim}, and keep a few short race-pace sessions.`,
    weekStart: addWeeks(taper.startWeek, taper.weeks - 1),
    blockId: taper.id,
  };
}

/** The first planned week set well above the average of the last weeks actually run. */
export function planStartFindings(plan: Plan, context: PlanCheckContext): Finding[] {
  const actualRunKm = context.actualRunKm;
  if (!actualRunKm) return [];
  const thisMonday = mondayOf(context.today);
  const actuals = [1, 2, 3, 4]
    .map((back) => actualRunKm.get(addWeeks(thisMonday, -back)))
    .filter((km): km is number => km !== undefined);
  if (actuals.length < 2) return [];
  const average = actuals.reduce((sum, km) => sum + km, 0) / actuals.length;
  if (average <= 0) return [];
  const start = laneWeeks(plan, 'run', thisMonday, addWeeks(thisMonday, 1)).find((week) => week.blockId !== null && week.km > 0);
  if (!start || !isAbove(start.km, 1.3 * average) || isBelow(start.km - average, 8)) return [];
  const block = blockById(plan, start.blockId)!;
  return [
    {
      id: `plan-start:${start.weekStart}`,
      rule: 'plan-start',
      severity: 'info',
      title: 'The plan starts well above your current volume',
      detail: `${roundHalfUp(start.km)} km planned in the week of ${formatDate(start.weekStart)} (“${block.name}”), against ${roundHalfUp(average)} km/week on average over the last ${actuals.length} weeks: +${roundHalfUp((start.km / average - 1) * 100)} %.`,
      fix: `Start “${block.name}” around ${roundHalfUp(average * 1.1)} km, or add a short transition block.`,
      weekStart: start.weekStart,
      blockId: block.id,
    },
  ];
}
