/**
 * The average dose of each run block still ahead in the build, its effect on each quality, the
 * qualities it develops (strongest dose first) and whether it holds the running volume.
 *
 * @example
 *   blockDoses(plan, today, lastWeek, sessionsOf, 50, null, longRunDose.marathon)[0].focus // ['threshold']
 */
import { isAtLeast } from '../checks/compare';
import { addDays, addWeeks, mondayOf } from '../dates/dates';
import { blockEnd } from '../plan/plan';
import type { Block, Plan, Session } from '../types';
import { type DoseEffect, type DoseLevels, doseThresholds, enduranceShapeStep, type Quality, qualities } from './qualities';
import { blockEffect, doseFields, emptyWeekDose, volumeHeld, type WeekDose, weekDose } from './weekDose';

export interface BlockDose {
  block: Block;
  /** The first forecast Monday of the block. */
  from: string;
  /** The Sunday ending the block's last week. */
  to: string;
  /** Forecast weeks counted. */
  weeks: number;
  avg: WeekDose;
  effect: Record<Quality, DoseEffect>;
  /** The qualities it develops, strongest dose first. */
  focus: Quality[];
  volumeHeld: boolean;
}

export type ShapeAt = (date: string) => number | null;

function averageDose(doses: readonly WeekDose[], weekStart: string): WeekDose {
  const avg = emptyWeekDose(weekStart);
  for (const field of doseFields) avg[field] = doses.reduce((sum, dose) => sum + dose[field], 0) / doses.length;
  return avg;
}

function shapeEffect(shapeAt: ShapeAt | null, from: string, to: string): DoseEffect | null {
  const before = shapeAt?.(addDays(from, -1)) ?? null;
  const after = shapeAt?.(to) ?? null;
  if (before === null || after === null) return null;
  const change = after - before;
  if (isAtLeast(change, enduranceShapeStep)) return 'develop';
  return isAtLeast(-change, enduranceShapeStep) ? 'fade' : 'maintain';
}

function doseRatios(avg: WeekDose, previous: number | null, durability: DoseLevels): Record<Quality, number> {
  return {
    vo2max: avg.vo2Min / doseThresholds.vo2max.develop,
    speed: Math.max(avg.repMin / doseThresholds.speed.develop, avg.gymMin / doseThresholds.strength.develop),
    threshold: Math.max(avg.thresholdMin / doseThresholds.threshold.develop, (avg.thresholdMin + avg.vo2Min) / doseThresholds.threshold.mixedDevelop),
    durability: avg.longestMin / durability.develop,
    endurance: previous !== null && previous > 0 ? avg.runKm / previous / doseThresholds.endurance.develop : 1,
  };
}

export function blockDoses(
  plan: Plan,
  today: string,
  lastWeek: string,
  sessionsOf: (monday: string) => readonly Session[],
  vdot: number,
  shapeAt: ShapeAt | null,
  durability: DoseLevels = doseThresholds.durability,
): BlockDose[] {
  const thisMonday = mondayOf(today);
  const blocks = plan.blocks
    .filter((b) => b.lane === 'run' && addWeeks(b.startWeek, b.weeks) > thisMonday && b.startWeek <= lastWeek)
    .sort((a, b) => (a.startWeek < b.startWeek ? -1 : a.startWeek > b.startWeek ? 1 : 0));
  const doses: BlockDose[] = [];
  let previous: number | null = null;
  for (const block of blocks) {
    const from = block.startWeek > thisMonday ? block.startWeek : thisMonday;
    const blockLast = addWeeks(block.startWeek, block.weeks - 1);
    const last = blockLast < lastWeek ? blockLast : lastWeek;
    const weekly: WeekDose[] = [];
    for (let monday = from; monday <= last; monday = addWeeks(monday, 1)) weekly.push(weekDose(monday, sessionsOf(monday), vdot));
    if (weekly.length === 0) continue;
    const avg = averageDose(weekly, from);
    const to = blockEnd(block);
    const effect = blockEffect(avg, previous, durability);
    effect.endurance = shapeEffect(shapeAt, from, to) ?? effect.endurance;
    const ratios = doseRatios(avg, previous, durability);
    const focus = qualities.filter((q) => effect[q] === 'develop').sort((a, b) => ratios[b] - ratios[a]);
    doses.push({ block, from, to, weeks: weekly.length, avg, effect, focus, volumeHeld: volumeHeld(block.kind, avg.runKm, previous) });
    previous = avg.runKm;
  }
  return doses;
}
