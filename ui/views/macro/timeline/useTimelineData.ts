import { useMemo } from 'react';
import type { Finding } from '../../../engine/checks/finding';
import { mondayOf } from '../../../engine/dates/dates';
import { laneWeeksOn } from '../../../engine/plan/plan';
import type { Block, Commute, Lane, Plan } from '../../../engine/types';
import { keepList, keepListsByKey, sameFinding } from '../../../engine/identity/keepIdentity';
import { useIdentityCache } from '../../../platform/hooks/useIdentityCache';
import { axisTicks } from './axisTicks';
import type { RaceMark } from './TimelineAxis';
import { findingsByBlock, laneScaleFloorKm, laneScaleKm, pastActuals, racesInWindow, type TimelineActuals } from './timelineData';
import { actualBarHeightPx, blockInWindow, datePositionPx, raceLabelRoomPx, windowMondays, type TimelineWindow } from './timelineGeometry';

function useLane(drawn: Plan, lane: Lane, window: TimelineWindow, mondays: readonly string[], commute: Commute) {
  // The same array as last time while its blocks are the same: a drag leaves the other lane untouched.
  const blockCache = useIdentityCache(keepList<Block[]>, []);
  const blocks = useMemo(() => blockCache.keep(drawn.blocks.filter((block) => block.lane === lane)), [blockCache, drawn.blocks, lane]);
  const weeks = useMemo(() => laneWeeksOn({ races: [], goals: [], blocks, commute }, lane, mondays), [blocks, lane, mondays, commute]);
  const shown = useMemo(() => blocks.filter((block) => blockInWindow(block, window)), [blocks, window]);
  return { blocks, weeks, shown };
}

/**
 * The findings of each block, keeping last time's list for a block whose findings are the same: the checks
 * run afresh whenever a drag rests, and an unchanged list must not redraw its block.
 */
function useFindingsByBlock(findings: readonly Finding[]): ReadonlyMap<string, Finding[]> {
  const cache = useIdentityCache(keepFindingsByBlock, new Map());
  return useMemo(() => cache.keep(findingsByBlock(findings)), [cache, findings]);
}

const keepFindingsByBlock = (previous: ReadonlyMap<string, Finding[]>, next: ReadonlyMap<string, Finding[]>) =>
  keepListsByKey(previous, new Map(next), sameFinding);

export interface TimelineDataInput {
  plan: Plan;
  preview: Block | null;
  /** The block being dragged stays drawn even outside the shown weeks, so its pointer capture holds. */
  draggedId: string | null;
  window: TimelineWindow;
  weekPx: number;
  today: string;
  actuals: TimelineActuals;
  findings: readonly Finding[];
}

/**
 * Everything the timeline draws that depends on the plan, each part memoised on exactly its inputs: a
 * hover recomputes nothing, and a drag recomputes only its own lane.
 */
export function useTimelineData({ plan, preview, draggedId, window, weekPx, today, actuals, findings }: TimelineDataInput) {
  const drawn = useMemo(
    () => (preview ? { ...plan, blocks: plan.blocks.map((block) => (block.id === preview.id ? preview : block)) } : plan),
    [plan, preview],
  );
  const mondays = useMemo(() => windowMondays(window), [window]);
  const run = useLane(drawn, 'run', window, mondays, plan.commute);
  const ride = useLane(drawn, 'ride', window, mondays, plan.commute);
  const actualWeeks = useMemo(() => pastActuals(actuals, mondays, mondayOf(today)), [actuals, mondays, today]);
  const runScale = useMemo(
    () => laneScaleKm(laneScaleFloorKm.run, run.weeks, actualWeeks.map((a) => a?.runKm ?? 0)),
    [run.weeks, actualWeeks],
  );
  const rideScale = useMemo(
    () => laneScaleKm(laneScaleFloorKm.ride, ride.weeks, actualWeeks.map((a) => a?.rideKm ?? 0)),
    [ride.weeks, actualWeeks],
  );
  const runActualHeights = useMemo(
    () => actualWeeks.map((a) => (a ? actualBarHeightPx(a.runKm, runScale) : 0)),
    [actualWeeks, runScale],
  );
  const rideActualHeights = useMemo(
    () => actualWeeks.map((a) => (a ? actualBarHeightPx(a.rideKm, rideScale) : 0)),
    [actualWeeks, rideScale],
  );
  const ticks = useMemo(() => axisTicks(mondays, weekPx), [mondays, weekPx]);
  const findingsBy = useFindingsByBlock(findings);
  const raceMarks = useMemo<RaceMark[]>(() => {
    const races = racesInWindow(plan.races, window).sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
    const lefts = races.map((race) => datePositionPx(race.date, window.first, weekPx));
    const rooms = raceLabelRoomPx(lefts, window.count * weekPx);
    return races.map((race, i) => ({ race, left: lefts[i], labelRoom: rooms[i] }));
  }, [plan.races, window, weekPx]);
  const withDragged = (lane: typeof run) => {
    if (draggedId === null || lane.shown.some((block) => block.id === draggedId)) return lane.shown;
    const dragged = lane.blocks.find((block) => block.id === draggedId);
    return dragged ? [...lane.shown, dragged] : lane.shown;
  };
  return {
    drawn,
    mondays,
    actualWeeks,
    run: { ...run, shown: withDragged(run), scale: runScale, actualHeights: runActualHeights },
    ride: { ...ride, shown: withDragged(ride), scale: rideScale, actualHeights: rideActualHeights },
    ticks,
    findingsBy,
    raceMarks,
  };
}
