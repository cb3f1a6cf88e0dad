/**
 * What the Macro plan view works out from its props and its previews: the plan it shows, the checks of
 * any plan with the athlete's actual and planned long runs, the weekly km it hands on, whether the
 * commute card shows, and the rows of the blocks table.
 *
 * @example
 *   blocksTableRows(plan)[0].lane === 'Cycling (+40 commute)' // ride blocks come first
 */
import { type Finding } from '../../engine/checks/finding';
import { planFindings } from '../../engine/checks/planFindings';
import { addDays, addWeeks, formatDate, mondayOf } from '../../engine/dates/dates';
import { type BlocksChange, applyBlocksChange } from '../../engine/library/planLibraryPlacement';
import type { PlanningContext } from '../../engine/model/loadModel';
import { roundHalfUp } from '../../engine/numbers/rounding';
import { paceMid, trainingPaces } from '../../engine/paces/paces';
import { blockEnd, blockWeeklyKm } from '../../engine/plan/plan';
import type { Block, Plan } from '../../engine/types';
import { marathonLongRunCapKm } from '../../engine/week/longRunProgression';
import { keptWeekMemo, type WeekSessionMemo, weekSessionMemo } from '../../engine/week/weekSessionMemo';
import { resultCache, sameArguments } from '../../engine/identity/resultCache';

export type WeekKm = ReadonlyMap<string, { runKm: number; rideKm: number }>;

const runKmOf = new WeakMap<WeekKm, Map<string, number>>();

/** Kept for the actuals it was made from: the root hands every visit of the view the same ones for one load. */
export function runKmByWeek(actuals: WeekKm): ReadonlyMap<string, number> {
  let runKm = runKmOf.get(actuals);
  if (!runKm) {
    runKm = new Map([...actuals].map(([monday, week]) => [monday, roundHalfUp(week.runKm)]));
    runKmOf.set(actuals, runKm);
  }
  return runKm;
}

/** The mean run km of the four weeks before this one, a missing week counting as 0; null when that is 0. */
export function recentRunKm(runKm: ReadonlyMap<string, number>, today: string): number | null {
  const monday = mondayOf(today);
  const total = [1, 2, 3, 4].reduce((sum, n) => sum + (runKm.get(addWeeks(monday, -n)) ?? 0), 0);
  return total === 0 ? null : total / 4;
}

export interface PreviewState {
  libraryOpen: boolean;
  libraryChange: BlocksChange | null;
  editPreview: Block | null;
}

/** The plan as the timeline and checks show it: the library preview first, else the block being edited. */
export function shownPlan(plan: Plan, { libraryOpen, libraryChange, editPreview }: PreviewState): Plan {
  if (libraryOpen && libraryChange) return applyBlocksChange(plan, libraryChange);
  if (!editPreview || !plan.blocks.some((block) => block.id === editPreview.id)) return plan;
  return { ...plan, blocks: plan.blocks.map((block) => (block.id === editPreview.id ? editPreview : block)) };
}

export interface ChecksInputs {
  today: string;
  runKm: ReadonlyMap<string, number>;
  weekCtx?: PlanningContext;
  /** The longest run of each day, by date. */
  actualLongestRun: ReadonlyMap<string, number>;
}

/**
 * The longest run of each week, worked out on first asking and kept: done runs before this week, the
 * plan's generated runs (races aside) from this week on, taken from the week memo of the plan checked.
 */
export function longestRunLookup(weeks: WeekSessionMemo, inputs: ChecksInputs): (monday: string) => number {
  const thisMonday = mondayOf(inputs.today);
  const known = new Map<string, number>();
  const longest = (monday: string) => {
    if (monday < thisMonday) {
      const days = [0, 1, 2, 3, 4, 5, 6].map((n) => inputs.actualLongestRun.get(addDays(monday, n)) ?? 0);
      return Math.max(0, ...days);
    }
    const runs = weeks.generated(monday, undefined).filter((s) => s.sport === 'run' && s.type !== 'race');
    return Math.max(0, ...runs.map((s) => s.km));
  };
  return (monday) => {
    let km = known.get(monday);
    if (km === undefined) {
      km = longest(monday);
      known.set(monday, km);
    }
    return km;
  };
}

/**
 * The checks of any plan against the athlete's data; without a training state, without the long-run
 * inputs. The weeks generated for the long runs are kept from one checked plan to the next, so checking
 * each step of a drag generates only the weeks that step changes; `shared`, a memo with the same planning
 * context, starts them with the weeks other views have generated already.
 */
export function checksFunction(inputs: ChecksInputs, shared?: WeekSessionMemo): (plan: Plan) => Finding[] {
  const { today, runKm, weekCtx } = inputs;
  if (!weekCtx) return (plan) => planFindings(plan, { today, actualRunKm: runKm });
  // Worked out at the first check, not when the view that makes this function mounts.
  let keyLongKm: number | undefined;
  let weeks: WeekSessionMemo | undefined = shared;
  return (plan) => {
    keyLongKm ??= marathonLongRunCapKm(paceMid(trainingPaces(weekCtx.vdot).E));
    weeks = weeks ? weeks.forPlan(plan) : weekSessionMemo(plan, weekCtx);
    return planFindings(plan, { today, actualRunKm: runKm, longestRunKm: longestRunLookup(weeks, inputs), keyLongKm });
  };
}

const noLongestRuns: ReadonlyMap<string, number> = new Map();

export interface StoredPlanChecks {
  plan: Plan;
  today: string;
  actuals: WeekKm;
  weekCtx?: PlanningContext;
  /** The longest run of each day, by date; read only with a planning context. */
  actualLongestRun: ReadonlyMap<string, number>;
}

/**
 * The checks for these inputs, with each plan's findings kept while that plan object lives. The plan it is
 * first asked with only seeds the week memo the checks start from, so it does not decide whether to make
 * them anew.
 */
const checksOf = resultCache(
  (today: string, runKm: ReturnType<typeof runKmByWeek>, weekCtx: PlanningContext | undefined, longestRuns: ReadonlyMap<string, number>, plan: Plan) => {
    // The weeks start from the plan's own week memo, which the Season and Week views share; later plans
    // follow from there (a week is kept for as long as its inputs are the same).
    const checks = checksFunction({ today, runKm, weekCtx, actualLongestRun: longestRuns }, weekCtx ? keptWeekMemo(plan, weekCtx).memo : undefined);
    const byPlan = new WeakMap<Plan, Finding[]>();
    return (checked: Plan): Finding[] => {
      let findings = byPlan.get(checked);
      if (!findings) {
        findings = checks(checked);
        byPlan.set(checked, findings);
      }
      return findings;
    };
  },
  { same: (before, now) => sameArguments(before.slice(0, 4), now.slice(0, 4)) },
);

/**
 * The checks of the view's inputs, made once for as long as each of them is the same object (the root hands
 * every visit the same ones for one load), with each plan's findings kept while that plan object lives: a
 * visit finds the stored plan's checks made by an earlier one, or ahead of the first (checkStoredPlanAhead).
 */
export function keptChecksFunction({ plan, today, actuals, weekCtx, actualLongestRun }: StoredPlanChecks): (plan: Plan) => Finding[] {
  const runKm = runKmByWeek(actuals);
  const longestRuns = weekCtx ? actualLongestRun : noLongestRuns;
  return checksOf(today, runKm, weekCtx, longestRuns, plan);
}

/** The stored plan's checks, worked out while the page is idle so that the view's first render finds them. */
export function checkStoredPlanAhead(inputs: StoredPlanChecks): void {
  keptChecksFunction(inputs)(inputs.plan);
}

export function commuteCardShown(plan: Plan, actuals: WeekKm, forcedOpen: boolean): boolean {
  return (
    forcedOpen ||
    plan.commute.kmPerWeek > 0 ||
    plan.blocks.some((block) => block.lane === 'ride') ||
    [...actuals.values()].some((week) => week.rideKm > 0)
  );
}

/** The weeks of the library plan's new blocks (its drop marker's length); undefined without a preview. */
export function dropPlanWeeks(added: readonly Block[] | undefined): number | undefined {
  return added ? added.reduce((sum, block) => sum + block.weeks, 0) : undefined;
}

export interface BlockRow {
  id: string;
  lane: string;
  name: string;
  from: string;
  to: string;
  weeks: number;
  kmPerWeek: string;
}

/** Every block, by lane name and then start week: "ride" sorts before "run". */
export function blocksTableRows(plan: Plan): BlockRow[] {
  const byLane = (a: Block, b: Block) => a.lane.localeCompare(b.lane) || a.startWeek.localeCompare(b.startWeek);
  return [...plan.blocks].sort(byLane).map((block) => ({
    id: block.id,
    lane: block.lane === 'run' ? 'Running' : `Cycling (+${plan.commute.kmPerWeek} commute)`,
    name: block.name,
    from: formatDate(block.startWeek),
    to: formatDate(blockEnd(block)),
    weeks: block.weeks,
    kmPerWeek: blockWeeklyKm(block).join(' · '),
  }));
}
