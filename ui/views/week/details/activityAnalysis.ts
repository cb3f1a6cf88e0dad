/**
 * What the activity card shows, as plain values: the analysis of its file, its tiles, the time per pace
 * zone and the table of km splits or laps.
 *
 * @example
 *   analyseActivity(run, parsed, session, 50).trace.length // points every 10 s
 *   splitsOrLaps('splits', oneSplit, threeLaps).showing === 'laps'
 */
import type { Activity } from '../../../engine/activities/activity';
import type { FileLap, ParsedActivity } from '../../../engine/files/types';
import { activityLoad } from '../../../engine/model/load';
import { roundHalfUp } from '../../../engine/numbers/rounding';
import { formatPace, zoneLabels } from '../../../engine/paces/paces';
import { paceZoneOrder, timeInPaceZones, type ZoneSeconds } from '../../../engine/runAnalysis/paceZones';
import { comparePlanToRun, type PlanVsActual } from '../../../engine/runAnalysis/planVsRun';
import { formatStepDistance } from '../../../engine/runAnalysis/stepText';
import { kmSplits, paceTrace, type KmSplit, type PacePoint } from '../../../engine/runAnalysis/trace';
import type { Session } from '../../../engine/types';
import { effortSourceWords, formatDurationShort } from './detailFormat';

export interface ActivityAnalysis {
  trace: PacePoint[];
  splits: KmSplit[];
  /** Runs with a file only. */
  zones: ZoneSeconds | null;
  /** With a planned session; without a file it compares the totals alone. */
  comparison: PlanVsActual | null;
  laps: FileLap[];
}

export function analyseActivity(activity: Activity, parsed: ParsedActivity | null, planned: Session | null, vdot: number): ActivityAnalysis {
  const samples = parsed?.records ?? [];
  return {
    trace: paceTrace(samples),
    splits: kmSplits(samples),
    zones: parsed && activity.sport === 'run' ? timeInPaceZones(samples, vdot) : null,
    comparison: planned ? comparePlanToRun(planned, activity, parsed, vdot) : null,
    laps: parsed?.laps ?? [],
  };
}

export interface TileValue {
  label: string;
  value: string;
  note?: string;
}

const elapsedNoteMinS = 60;

/** The activity's totals; a tile whose value is unknown is left out (the load tile always shows). */
export function activityTiles(activity: Activity): { totals: TileValue[]; load: TileValue } {
  const { distanceM, movingTimeS, elapsedTimeS, avgHr, maxHr, elevationGainM } = activity;
  const totals: TileValue[] = [];
  if (distanceM > 0) totals.push({ label: 'Distance', value: formatStepDistance(distanceM) });
  totals.push({
    label: 'Moving time',
    value: formatDurationShort(movingTimeS),
    note: elapsedTimeS - movingTimeS > elapsedNoteMinS ? `${formatDurationShort(elapsedTimeS)} elapsed` : undefined,
  });
  if (activity.sport === 'run' && distanceM > 0 && movingTimeS > 0) {
    totals.push({ label: 'Average pace', value: `${formatPace(movingTimeS / (distanceM / 1000))}/km` });
  }
  if (avgHr !== null) {
    totals.push({ label: 'Heart rate', value: `${roundHalfUp(avgHr)} bpm`, note: maxHr !== null ? `max ${roundHalfUp(maxHr)}` : undefined });
  }
  if (elevationGainM > 0) totals.push({ label: 'Elevation gain', value: `${roundHalfUp(elevationGainM)} m` });
  const load = { label: 'Load', value: String(roundHalfUp(activityLoad(activity).load)), note: effortSourceWords[activity.effortSource ?? 'none'] };
  return { totals, load };
}

export interface ZoneTimeRow {
  zone: string;
  planned: string;
  done: string;
  share: string;
}

const zoneRowMinDoneS = 30;

/** One row per zone run for at least 30 s or planned at all; null when no zone has a row. */
export function zoneTimeRows(zones: ZoneSeconds, comparison: PlanVsActual | null): ZoneTimeRow[] | null {
  const total = paceZoneOrder.reduce((sum, zone) => sum + zones[zone], 0);
  if (total <= 0) return null;
  const plannedOf = (zone: string) => comparison?.zones?.find((row) => row.zone === zone)?.plannedS ?? 0;
  const shown = paceZoneOrder.filter((zone) => zones[zone] >= zoneRowMinDoneS || plannedOf(zone) > 0);
  // A run of a few seconds has zone time but no zone with a row: no table rather than a header alone.
  if (shown.length === 0) return null;
  return shown.map((zone) => ({
      zone: zoneLabels[zone],
      planned: formatDurationShort(plannedOf(zone)),
      done: formatDurationShort(zones[zone]),
      share: `${roundHalfUp((zones[zone] / total) * 100)} %`,
    }));
}

export type TableMode = 'splits' | 'laps';

export interface SplitsOrLaps {
  showing: TableMode;
  /** The switch is offered only when both tables have at least two rows. */
  canSwitch: boolean;
}

/** Null when there is neither more than one split nor more than one lap. */
export function splitsOrLaps(mode: TableMode, splits: readonly KmSplit[], laps: readonly FileLap[]): SplitsOrLaps | null {
  if (splits.length <= 1 && laps.length <= 1) return null;
  return {
    showing: mode === 'splits' && splits.length >= 2 ? 'splits' : 'laps',
    canSwitch: splits.length >= 2 && laps.length >= 2,
  };
}

const paceText = (pace: number | null) => (pace === null ? '–' : `${formatPace(pace)}/km`);
const hrText = (hr: number | null) => (hr === null ? '–' : String(roundHalfUp(hr)));

export function splitRow(split: KmSplit): string[] {
  return [
    String(split.index),
    formatStepDistance(split.distanceM),
    formatDurationShort(split.timeS),
    paceText(split.paceSPerKm),
    hrText(split.avgHr),
    `${split.elevGainM} m`,
  ];
}

export function lapRow(lap: FileLap, index: number): string[] {
  const pace = lap.timerS > 0 && lap.distanceM > 0 ? (lap.timerS / lap.distanceM) * 1000 : null;
  return [String(index + 1), formatStepDistance(lap.distanceM), formatDurationShort(lap.timerS), paceText(pace), hrText(lap.avgHr)];
}
