/**
 * The season ledger: each week's planned and done volume and load, with flags for a running volume that
 * ramps too fast and for a load spike (acute:chronic ratio).
 *
 * @example
 *   seasonWeeks(plan, start, end, today, ctx, editsByWeek, actualWeeks, actualDaily).filter((w) => w.rampPct !== null)
 */
import { isAbove, isAtLeast } from '../checks/compare';
import { peakAcwr } from '../checks/acwr';
import { addDays, addWeeks, mondayOf } from '../dates/dates';
import { loadByDayOf } from '../checks/dayMaps';
import type { WeekActuals } from '../model/load';
import type { PlanningContext } from '../model/loadModel';
import { blockAt } from '../plan/plan';
import { roundHalfUp, roundTo } from '../numbers/rounding';
import { weekSessionCache } from '../forecast/seasonForecast';
import type { Plan, Session, WeekEdits } from '../types';
import type { WeekSessionsOf } from '../week/weekSessionMemo';

export const acwrSpikeLimit = 1.5;
export const rampLimit = 0.15;

const spikeMinChronic = 5;
const rampMinKm = 5;
const leadInWeeks = 3;

export interface WeekVolume {
  runKm: number;
  rideKm: number;
  load: number;
}

export interface SeasonWeek {
  weekStart: string;
  past: boolean;
  planned: WeekVolume;
  /** Past weeks only. */
  actual: WeekVolume | null;
  blockName: string | null;
  isTest: boolean;
  raceName: string | null;
  rampPct: number | null;
  trainingRunKm: number;
  acwrPeak: number;
  loadSpike: boolean;
}

export function weekAcwr(
  loadsByDay: ReadonlyMap<string, number>,
  weekStart: string,
  raceDates: string[],
): { acwrPeak: number; loadSpike: boolean } {
  const peak = peakAcwr(loadsByDay, weekStart, raceDates);
  return {
    acwrPeak: roundTo(peak.acwr, 2),
    loadSpike: isAbove(peak.acwr, acwrSpikeLimit) && isAtLeast(peak.chronic, spikeMinChronic),
  };
}

const kmOf = (sessions: readonly Session[]) => sessions.reduce((sum, s) => sum + s.km, 0);

function actualVolume(monday: string, actualWeeks: ReadonlyMap<string, WeekActuals>, actualDaily: ReadonlyMap<string, number>): WeekVolume {
  const week = actualWeeks.get(monday);
  let load = 0;
  for (let i = 0; i < 7; i++) load += actualDaily.get(addDays(monday, i)) ?? 0;
  return { runKm: roundHalfUp(week?.runKm ?? 0), rideKm: roundHalfUp(week?.rideKm ?? 0), load: roundHalfUp(load) };
}

function raceNameIn(plan: Plan, monday: string): string | null {
  const sunday = addDays(monday, 6);
  return plan.races.find((race) => race.date >= monday && race.date <= sunday)?.name ?? null;
}

/** Flags a future week whose training km outgrow the highest of the three weeks before it. */
function rampPct(rows: readonly SeasonWeek[], i: number, plan: Plan): number | null {
  const row = rows[i];
  if (i < leadInWeeks || row.past || blockAt(plan, 'run', row.weekStart)?.kind === 'recovery') return null;
  const prev = Math.max(...rows.slice(i - leadInWeeks, i).map((r) => (r.actual ? r.actual.runKm : r.trainingRunKm)));
  const km = row.trainingRunKm;
  if (prev <= 0 || !isAbove(km, prev * (1 + rampLimit)) || !isAtLeast(km - prev, rampMinKm)) return null;
  return roundHalfUp((km / prev - 1) * 100);
}

export function seasonWeeks(
  plan: Plan,
  start: string,
  end: string,
  today: string,
  ctx: PlanningContext,
  editsByWeek: ReadonlyMap<string, WeekEdits>,
  actualWeeks: ReadonlyMap<string, WeekActuals>,
  actualDaily: ReadonlyMap<string, number>,
): SeasonWeek[] {
  return seasonWeeksOf(plan, start, end, today, ctx, weekSessionCache(plan, ctx, editsByWeek), actualWeeks, actualDaily);
}

/** `seasonWeeks` on weeks whose sessions are already at hand, shared with the other readers of the same weeks. */
export function seasonWeeksOf(
  plan: Plan,
  start: string,
  end: string,
  today: string,
  ctx: PlanningContext,
  sessionsOf: WeekSessionsOf,
  actualWeeks: ReadonlyMap<string, WeekActuals>,
  actualDaily: ReadonlyMap<string, number>,
): SeasonWeek[] {
  const first = addWeeks(mondayOf(start), -leadInWeeks);
  const loads = loadByDayOf(sessionsOf, addDays(first, -28), addDays(mondayOf(end), 6), today, actualDaily);
  const raceDates = plan.races.filter((race) => race.lane === 'run').map((race) => race.date);
  const thisMonday = mondayOf(today);
  const rows: SeasonWeek[] = [];
  for (let monday = first; monday <= end; monday = addWeeks(monday, 1)) {
    const sessions = sessionsOf(monday);
    const runs = sessions.filter((s) => s.sport === 'run');
    const past = monday < thisMonday;
    rows.push({
      weekStart: monday,
      past,
      planned: {
        runKm: roundHalfUp(kmOf(runs)),
        rideKm: roundHalfUp(kmOf(sessions.filter((s) => s.sport === 'ride'))),
        load: roundHalfUp(sessions.reduce((sum, s) => sum + s.load, 0)),
      },
      actual: past ? actualVolume(monday, actualWeeks, actualDaily) : null,
      blockName: blockAt(plan, 'run', monday)?.name ?? null,
      isTest: ctx.testWeeks.has(monday),
      raceName: raceNameIn(plan, monday),
      rampPct: null,
      trainingRunKm: roundHalfUp(kmOf(runs.filter((s) => s.type !== 'race'))),
      ...weekAcwr(loads, monday, raceDates),
    });
  }
  return rows.map((row, i) => ({ ...row, rampPct: rampPct(rows, i, plan) })).slice(leadInWeeks);
}
