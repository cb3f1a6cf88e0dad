/**
 * Weeks' sessions kept between calls: an entry holds for as long as the plan, the planning context and
 * that week's own edits are the same, so stepping through weeks or editing one of them generates only the
 * weeks not yet seen with those inputs. Edits are compared by value, as a reload hands back new objects
 * for edits that did not change; a week without edits and a week with empty edits are the same week.
 *
 * @example
 *   const memo = weekSessionMemo(plan, context);
 *   memo.sessions('2026-03-09', edits) === memo.sessions('2026-03-09', structuredClone(edits)) // one generation
 */
import type { PlanningContext } from '../model/loadModel';
import type { Plan, Session, WeekEdits } from '../types';
import { generateWeek } from './weekGenerator';
import { applyWeekEdits, sessionChoices } from './weekSessions';

/** A week's sessions after its edits, by the week's Monday. */
export type WeekSessionsOf = (monday: string) => readonly Session[];

export interface WeekSessionMemo {
  /** The week as the plan sets it, with the edits' chosen alternatives built in. */
  generated(monday: string, edits: WeekEdits | undefined): Session[];
  /** The week as the user sees it: `generated` with the edits laid over it. */
  sessions(monday: string, edits: WeekEdits | undefined): Session[];
}

interface Entry<T> {
  key: string;
  value: T;
}

function editsKey(edits: WeekEdits | undefined): string {
  if (!edits || (Object.keys(edits.sessions).length === 0 && edits.added.length === 0)) return '';
  return JSON.stringify(edits);
}

/** `monday` is a week's Monday; the memo is for one plan and one planning context. */
export function weekSessionMemo(plan: Plan, context: PlanningContext): WeekSessionMemo {
  const generatedByWeek = new Map<string, Entry<Session[]>>();
  const sessionsByWeek = new Map<string, Entry<Session[]>>();

  const generated = (monday: string, edits: WeekEdits | undefined): Session[] => {
    const choices = sessionChoices(edits);
    const key = JSON.stringify(choices);
    const kept = generatedByWeek.get(monday);
    if (kept?.key === key) return kept.value;
    const value = generateWeek(plan, monday, context, choices);
    generatedByWeek.set(monday, { key, value });
    return value;
  };

  const sessions = (monday: string, edits: WeekEdits | undefined): Session[] => {
    const key = editsKey(edits);
    const kept = sessionsByWeek.get(monday);
    if (kept?.key === key) return kept.value;
    const value = applyWeekEdits(generated(monday, edits), key === '' ? undefined : edits, context);
    sessionsByWeek.set(monday, { key, value });
    return value;
  };

  return { generated, sessions };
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
