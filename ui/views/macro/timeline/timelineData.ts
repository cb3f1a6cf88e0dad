/**
 * What the plan timeline draws besides geometry: the actuals it may show, the scale of each lane, the
 * findings of each block and the races inside the shown weeks.
 */
import { addWeeks } from '../../../engine/dates/dates';
import type { Finding } from '../../../engine/checks/finding';
import type { LaneWeek, Race } from '../../../engine/types';
import type { TimelineWindow } from './timelineGeometry';

export interface WeekActual {
  runKm: number;
  rideKm: number;
}

export type TimelineActuals = ReadonlyMap<string, WeekActual>;

/** Per shown week: its actuals, only for weeks before this week's Monday. */
export function pastActuals(actuals: TimelineActuals, mondays: readonly string[], thisMonday: string): (WeekActual | null)[] {
  return mondays.map((monday) => (monday < thisMonday ? (actuals.get(monday) ?? null) : null));
}

export const laneScaleFloorKm = { run: 60, ride: 150 } as const;

/** The km that fills a lane's height: the largest planned or past actual km, never below the floor. */
export function laneScaleKm(floorKm: number, weeks: readonly LaneWeek[], actualKm: readonly number[]): number {
  let scale = floorKm;
  for (const week of weeks) scale = Math.max(scale, week.km);
  for (const km of actualKm) scale = Math.max(scale, km);
  return scale;
}

export function findingsByBlock(findings: readonly Finding[]): Map<string, Finding[]> {
  const byBlock = new Map<string, Finding[]>();
  for (const finding of findings) {
    if (finding.blockId === undefined) continue;
    const list = byBlock.get(finding.blockId);
    if (list) list.push(finding);
    else byBlock.set(finding.blockId, [finding]);
  }
  return byBlock;
}

/** Races from the first shown Monday up to the Monday after the last shown week. */
export function racesInWindow(races: readonly Race[], window: TimelineWindow): Race[] {
  const end = addWeeks(window.last, 1);
  return races.filter((race) => race.date >= window.first && race.date <= end);
}
