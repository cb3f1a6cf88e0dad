/**
 * The plan's weeks generated while the page is idle, from the frame after the data is on screen: the Macro
 * plan checks, the Season view and the Week view read them from the plan's own week memo, so the first
 * visit to each finds them there instead of generating them before its first frame. The weeks from this
 * one on come first (the checks' long runs, the week shown, the forecast), then the half year before it.
 * The work is done in short slices, each its own task, so a click or a frame never waits long behind it,
 * and it stops when the plan or the planning context changes. `then`, once every week is generated, works
 * out in a task of its own what the views read from them (their first renders' checks and forecast).
 *
 * @example
 *   useWeeksAhead(data.plan, derived.weekCtx, today, prepareViews);
 */
import { useEffect } from 'react';
import { addWeeks, mondayOf } from '../engine/dates/dates';
import type { PlanningContext } from '../engine/model/loadModel';
import { planEnd } from '../engine/plan/plan';
import type { Plan } from '../engine/types';
import { keptWeekMemo } from '../engine/week/weekSessionMemo';
import { useLatest } from '../platform/hooks/useLatest';

/** From half a year back (a build under way, as the Season view shows it) to the plan's end. */
const weeksBack = 26;
/** Longer than this and a slice would hold up a frame or a click. */
const sliceMs = 6;

/** The Mondays to generate, in order: this week's to the week of `end`, then back from last week's. */
export function weeksAheadOrder(today: string, end: string): string[] {
  const monday = mondayOf(today);
  const weeks: string[] = [];
  for (let week = monday; week <= end; week = addWeeks(week, 1)) weeks.push(week);
  for (let back = 1; back <= weeksBack; back++) {
    const week = addWeeks(monday, -back);
    if (week <= end) weeks.push(week);
  }
  return weeks;
}

export function useWeeksAhead(plan: Plan | null, context: PlanningContext | undefined, today: string, then?: () => void): void {
  const latestThen = useLatest(then);
  useEffect(() => {
    if (!plan || !context) return;
    const end = planEnd(plan);
    if (end === null) return;
    const { memo } = keptWeekMemo(plan, context);
    const weeks = weeksAheadOrder(today, end);
    let next = 0;
    let timer: number | undefined;
    const slice = () => {
      const started = performance.now();
      while (next < weeks.length && performance.now() - started < sliceMs) memo.generated(weeks[next++], undefined);
      if (next < weeks.length) timer = window.setTimeout(slice);
      else if (latestThen.current) timer = window.setTimeout(latestThen.current);
    };
    // Queued behind what the shown view draws right after its first frame.
    const frame = requestAnimationFrame(() => {
      timer = window.setTimeout(slice);
    });
    return () => {
      cancelAnimationFrame(frame);
      window.clearTimeout(timer);
    };
  }, [plan, context, today, latestThen]);
}
