/**
 * Weeks' sessions kept between calls: an entry holds for as long as what the week is generated from (the
 * week's share of the plan, the planning context) and that week's own edits are the same, so stepping
 * through weeks, editing one of them or previewing a changed plan generates only the weeks not yet seen
 * with those inputs. Plans and edits are compared by value, as a reload or a preview hands back new objects
 * for parts that did not change; a week without edits and a week with empty edits are the same week.
 *
 * @example
 *   const memo = weekSessionMemo(plan, context);
 *   memo.sessions('2026-03-09', edits) === memo.sessions('2026-03-09', structuredClone(edits)) // one generation
 *   memo.forPlan(planWithLaterRace).sessions('2026-03-09', edits) // no generation when that race is elsewhere
 */
import type { PlanningContext } from '../model/loadModel';
import type { Plan, Session, WeekEdits } from '../types';
import { generateWeek, weekInputsKey } from './weekGenerator';
import { applyWeekEdits, sessionChoices, weekSessions } from './weekSessions';

/** A week's sessions after its edits, by the week's Monday. */
export type WeekSessionsOf = (monday: string) => readonly Session[];

export interface WeekSessionMemo {
  /** The week as the plan sets it, with the edits' chosen alternatives built in. */
  generated(monday: string, edits: WeekEdits | undefined): Session[];
  /** The week as the user sees it: `generated` with the edits laid over it. */
  sessions(monday: string, edits: WeekEdits | undefined): Session[];
  /** The memo for another plan with the same context, keeping every week that plan generates alike. */
  forPlan(plan: Plan): WeekSessionMemo;
  /** How many weeks this memo and those made from it with `forPlan` have generated. */
  generations(): number;
}

interface Entry<T> {
  key: string;
  value: T;
}

/** The weeks kept, by Monday: one entry a week, for the inputs it was last asked with. */
interface KeptWeeks {
  generated: Map<string, Entry<Session[]>>;
  sessions: Map<string, Entry<Session[]>>;
  generations: number;
}

function editsKey(edits: WeekEdits | undefined): string {
  if (!edits || (Object.keys(edits.sessions).length === 0 && edits.added.length === 0)) return '';
  return JSON.stringify(edits);
}

function memoOver(plan: Plan, context: PlanningContext, kept: KeptWeeks): WeekSessionMemo {
  const inputsByWeek = new Map<string, string>();
  const inputsKey = (monday: string) => {
    let key = inputsByWeek.get(monday);
    if (key === undefined) {
      key = weekInputsKey(plan, monday);
      inputsByWeek.set(monday, key);
    }
    return key;
  };

  const generated = (monday: string, edits: WeekEdits | undefined): Session[] => {
    const choices = sessionChoices(edits);
    const key = `${inputsKey(monday)}\n${JSON.stringify(choices)}`;
    const entry = kept.generated.get(monday);
    if (entry?.key === key) return entry.value;
    // Without chosen alternatives this is the week weekSessions gives for no edits.
    const value = Object.keys(choices).length === 0 ? weekSessions(plan, monday, context) : generateWeek(plan, monday, context, choices);
    kept.generations += 1;
    kept.generated.set(monday, { key, value });
    return value;
  };

  const sessions = (monday: string, edits: WeekEdits | undefined): Session[] => {
    const weekEdits = editsKey(edits);
    const key = `${inputsKey(monday)}\n${weekEdits}`;
    const entry = kept.sessions.get(monday);
    if (entry?.key === key) return entry.value;
    const value = applyWeekEdits(generated(monday, edits), weekEdits === '' ? undefined : edits, context);
    kept.sessions.set(monday, { key, value });
    return value;
  };

  const memo: WeekSessionMemo = {
    generated,
    sessions,
    forPlan: (next) => (next === plan ? memo : memoOver(next, context, kept)),
    generations: () => kept.generations,
  };
  return memo;
}

/** `monday` is a week's Monday; the memo starts with one plan and keeps one planning context. */
export function weekSessionMemo(plan: Plan, context: PlanningContext): WeekSessionMemo {
  return memoOver(plan, context, { generated: new Map(), sessions: new Map(), generations: 0 });
}

const keptForPlan = new WeakMap<Plan, { context: PlanningContext; memo: WeekSessionMemo }>();

/**
 * The plan's own week memo, kept on the plan object while the planning context generates the same weeks,
 * with its context: every view that shows the plan's weeks reads them from it, so a loaded plan has each
 * week generated once, whichever view asks first. A reload that changes the plan hands a new object.
 * `sameContextObject` keeps it only for the very context object it was made with (the root hands every
 * view the same one for one training state), for a view that generates its weeks afresh for any other.
 */
export function keptWeekMemo(
  plan: Plan,
  context: PlanningContext,
  { sameContextObject = false } = {},
): { context: PlanningContext; memo: WeekSessionMemo } {
  const kept = keptForPlan.get(plan);
  const same = kept && (kept.context === context || (!sameContextObject && samePlanningContext(kept.context, context)));
  if (kept && same) return kept;
  const made = { context, memo: weekSessionMemo(plan, context) };
  keptForPlan.set(plan, made);
  return made;
}

/** Planning contexts that generate the same weeks, whether or not they are the same object. */
export function samePlanningContext(a: PlanningContext, b: PlanningContext): boolean {
  return (
    a.vdot === b.vdot &&
    a.gymPerWeek === b.gymPerWeek &&
    JSON.stringify(a.model) === JSON.stringify(b.model) &&
    a.testWeeks.size === b.testWeeks.size &&
    [...a.testWeeks].every((week) => b.testWeeks.has(week))
  );
}
