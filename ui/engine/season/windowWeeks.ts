/**
 * The rows of one build, week by week: the block's target km, the km the sessions add up to, the km run
 * and the key sessions; and how consecutive rows and block doses group into spans for the chart.
 *
 * @example
 *   blockRuns(windowWeeks(plan, window, today, ctx, editsByWeek, doneKmOf)) // one run per block
 */
import { addDays, addWeeks, daysBetween, mondayOf, weeksBetween } from '../dates/dates';
import type { BlockDose } from '../forecast/blockDoses';
import type { PlanningContext } from '../model/loadModel';
import { blockAt, blockWeeklyKm, isCutbackWeek } from '../plan/plan';
import { roundHalfUp } from '../numbers/rounding';
import type { Block, Plan, Race, Session, SessionType, WeekEdits } from '../types';
import type { WeekSessionsOf } from '../week/weekSessionMemo';
import { weekSessionCache } from '../forecast/seasonForecast';
import type { BuildWindow } from './buildWindows';

/** Session types that are never key sessions. */
export const nonKeyTypes: readonly SessionType[] = ['easy', 'recovery', 'strides', 'mediumLong', 'race', 'commute', 'ride', 'gym'];

export interface WindowWeek {
  weekStart: string;
  /** 1 for the window's first week. */
  n: number;
  block: Block | null;
  index: number | null;
  targetKm: number | null;
  overridden: boolean;
  lighter: boolean;
  plannedKm: number;
  doneKm: number | null;
  past: boolean;
  current: boolean;
  isTest: boolean;
  race: Race | null;
  keySessions: Session[];
}

export interface BlockRun {
  block: Block;
  from: number;
  weeks: number;
}

export interface BlockSpan {
  b: BlockDose;
  from: number;
  span: number;
}

export function isKeySession(session: Session): boolean {
  return session.sport === 'run' && !nonKeyTypes.includes(session.type) && !session.added;
}

/** The template slot's type: the last colon-separated part of a generated session id. */
export function slotType(sessionId: string): string {
  const parts = sessionId.split(':');
  return parts[parts.length - 1];
}

function blockFields(block: Block | undefined, monday: string): Pick<WindowWeek, 'block' | 'index' | 'targetKm' | 'overridden' | 'lighter'> {
  if (!block) return { block: null, index: null, targetKm: null, overridden: false, lighter: false };
  const index = weeksBetween(block.startWeek, monday);
  return {
    block,
    index,
    targetKm: blockWeeklyKm(block)[index] ?? null,
    overridden: Object.hasOwn(block.overrides, String(index)),
    lighter: isCutbackWeek(block, index),
  };
}

export function windowWeeks(
  plan: Plan,
  window: BuildWindow,
  today: string,
  ctx: PlanningContext,
  editsByWeek: ReadonlyMap<string, WeekEdits>,
  doneKmOf: (monday: string) => number,
): WindowWeek[] {
  return windowWeeksOf(plan, window, today, ctx, weekSessionCache(plan, ctx, editsByWeek), doneKmOf);
}

/** `windowWeeks` on weeks whose sessions are already at hand, shared with the other readers of the same weeks. */
export function windowWeeksOf(
  plan: Plan,
  window: BuildWindow,
  today: string,
  ctx: PlanningContext,
  sessionsOf: WeekSessionsOf,
  doneKmOf: (monday: string) => number,
): WindowWeek[] {
  const thisMonday = mondayOf(today);
  const rows: WindowWeek[] = [];
  for (let monday = window.start; monday <= window.end; monday = addWeeks(monday, 1)) {
    const sessions = sessionsOf(monday);
    const past = monday < thisMonday;
    const sunday = addDays(monday, 6);
    rows.push({
      weekStart: monday,
      n: rows.length + 1,
      ...blockFields(blockAt(plan, 'run', monday), monday),
      plannedKm: roundHalfUp(sessions.filter((s) => s.sport === 'run').reduce((sum, s) => sum + s.km, 0)),
      doneKm: past ? roundHalfUp(doneKmOf(monday)) : null,
      past,
      current: monday === thisMonday,
      isTest: ctx.testWeeks.has(monday),
      race: plan.races.find((race) => race.lane === 'run' && race.date >= monday && race.date <= sunday) ?? null,
      keySessions: sessions.filter(isKeySession),
    });
  }
  return rows;
}

export function blockRuns(rows: readonly WindowWeek[]): BlockRun[] {
  const runs: BlockRun[] = [];
  rows.forEach((row, i) => {
    if (!row.block) return;
    const last = runs[runs.length - 1];
    if (last && last.block.id === row.block.id) last.weeks += 1;
    else runs.push({ block: row.block, from: i, weeks: 1 });
  });
  return runs;
}

export function blockSpans(blockDoses: readonly BlockDose[], firstMonday: string, columns: number): BlockSpan[] {
  const spans: BlockSpan[] = [];
  let previousEnd = 0;
  for (const dose of blockDoses) {
    const column = roundHalfUp(daysBetween(firstMonday, dose.from) / 7);
    const from = Math.max(column, previousEnd);
    const end = Math.min(columns, column + dose.weeks);
    if (end <= from) continue;
    spans.push({ b: dose, from, span: end - from });
    previousEnd = end;
  }
  return spans;
}
