/**
 * The plan's weeks generated while the page is idle, once the data is on screen: the Macro plan checks, the
 * Season view and the Week view read them from the plan's own week memo, so the first visit to each finds
 * them there instead of generating them before its first frame. The work is done in short slices between
 * frames and stops when the plan or the planning context changes.
 *
 * @example
 *   useWeeksAhead(data.plan, derived.weekCtx, today);
 */
import { useEffect } from 'react';
import { addWeeks, mondayOf } from '../engine/dates/dates';
import type { PlanningContext } from '../engine/model/loadModel';
import { planEnd } from '../engine/plan/plan';
import type { Plan } from '../engine/types';
import { keptWeekMemo } from '../engine/week/weekSessionMemo';

/** From half a year back (a build under way, as the Season view shows it) to the plan's end. */
const weeksBack = 26;
/** Longer than this and a slice would hold up a frame. */
const sliceMs = 6;
/** After the cards below the first screen and the first metrics answers. */
const startAfterMs = 300;

export function useWeeksAhead(plan: Plan | null, context: PlanningContext | undefined, today: string): void {
  useEffect(() => {
    if (!plan || !context) return;
    const end = planEnd(plan);
    if (end === null) return;
    const { memo } = keptWeekMemo(plan, context);
    let monday = addWeeks(mondayOf(today), -weeksBack);
    let timer = window.setTimeout(function slice() {
      const started = performance.now();
      while (monday <= end && performance.now() - started < sliceMs) {
        memo.generated(monday, undefined);
        monday = addWeeks(monday, 1);
      }
      if (monday <= end) timer = window.setTimeout(slice, 16);
    }, startAfterMs);
    return () => window.clearTimeout(timer);
  }, [plan, context, today]);
}
