/**
 * A done run against the session it was matched to: the planned and done totals, the time at quality
 * pace, the time per pace zone, the laps against the steps, and a few written notes that say in words
 * how the run went against the plan.
 *
 * @example
 *   comparePlanToRun(tenKmEasy, run8400m, null, 50).notes
 *     → [{ kind: 'warning', text: 'Shorter than planned: 8.4 of 10.0 km (−16 %).' }]
 */
import type { Activity } from '../activities/activity';
import type { ParsedActivity } from '../files/types';
import { activityLoad } from '../model/load';
import { roundHalfUp, roundTo, withoutBinaryNoise } from '../numbers/rounding';
import type { Session, Workout } from '../types';
import { flattenSteps, workoutTotals } from '../workouts/workout';
import { compareLapsToSteps, type StepResult } from './laps';
import {
  type PaceZone,
  paceZoneOrder,
  paceZoneWords,
  plannedTimeInPaceZones,
  qualityZoneOrder,
  timeInPaceZones,
  type ZoneSeconds,
} from './paceZones';
import { countOf } from '../numbers/shown';

export type PlanNoteKind = 'warning' | 'info' | 'good';

export interface PlanNote {
  kind: PlanNoteKind;
  text: string;
}

export interface ZoneComparison {
  zone: PaceZone;
  plannedS: number;
  doneS: number;
}

export interface PlanVsActual {
  qualityZone: PaceZone | null;
  planned: { km: number; durationS: number; load: number; qualityS: number };
  done: { km: number; durationS: number; load: number; qualityS: number | null };
  zones: ZoneComparison[] | null;
  steps: StepResult[] | null;
  notes: PlanNote[];
}

/** Planned seconds in a zone that make it the session's quality zone. */
const qualityZoneMinS = 30;
/** Below this much planned quality a session counts as an easy day. */
const plannedQualityMinS = 120;
const zoneRowMinS = 60;
const distanceTolerance = 0.15;
const easyDayQualityMinS = 300;
const easyDayQualityShare = 0.15;

const minutes = (seconds: number) => `${roundHalfUp(seconds / 60)}′`;
const oneDecimal = (km: number) => roundTo(km, 1).toFixed(1);

/** "+12 %", "−16 %" or "0 %". */
function formatChange(change: number): string {
  const percent = roundHalfUp(change * 100);
  if (change > 0) return `+${percent} %`;
  return percent < 0 ? `−${-percent} %` : `${percent} %`;
}

function sumOver(zones: ZoneSeconds, which: readonly PaceZone[]): number {
  return which.reduce((sum, zone) => sum + zones[zone], 0);
}

function hasHillStep(workout: Workout | undefined): boolean {
  return workout !== undefined && flattenSteps(workout).some((step) => step.zone === 'hill');
}

function distanceNote(doneKm: number, plannedKm: number): PlanNote | null {
  if (plannedKm <= 0) return null;
  const change = withoutBinaryNoise(doneKm / plannedKm - 1);
  const done = oneDecimal(doneKm);
  const planned = oneDecimal(plannedKm);
  if (change < -distanceTolerance) {
    return { kind: 'warning', text: `Shorter than planned: ${done} of ${planned} km (${formatChange(change)}).` };
  }
  if (change > distanceTolerance) {
    return { kind: 'info', text: `Longer than planned: ${done} vs ${planned} km (${formatChange(change)}).` };
  }
  return { kind: 'good', text: `Distance as planned (${formatChange(change)}).` };
}

interface QualityFigures {
  plannedS: number;
  doneS: number;
  words: string;
  movingTimeS: number;
}

function qualityNote({ plannedS, doneS, words, movingTimeS }: QualityFigures): PlanNote | null {
  if (plannedS < plannedQualityMinS) {
    const limit = Math.max(easyDayQualityMinS, easyDayQualityShare * movingTimeS);
    if (doneS <= limit) return null;
    return { kind: 'warning', text: `An easy day run harder than planned: ${minutes(doneS)} at marathon pace or faster.` };
  }
  const ratio = withoutBinaryNoise(doneS / plannedS);
  if (ratio < 0.75) {
    return { kind: 'warning', text: `Less quality than planned: ${minutes(doneS)} at ${words}, ${minutes(plannedS)} planned.` };
  }
  if (ratio > 1.5) {
    return { kind: 'info', text: `More quality than planned: ${minutes(doneS)} at ${words}, ${minutes(plannedS)} planned.` };
  }
  return { kind: 'good', text: `Quality as planned: ${minutes(doneS)} at ${words} (${minutes(plannedS)} planned).` };
}

function repsNote(steps: readonly StepResult[]): PlanNote | null {
  const judged = steps.filter((step) => step.verdict !== null);
  if (judged.length === 0) return null;
  const count = (verdict: string) => judged.filter((step) => step.verdict === verdict).length;
  const [on, fast, slow, n] = [count('on'), count('fast'), count('slow'), judged.length];
  if (on === n) return { kind: 'good', text: `Every rep on target pace (${on} of ${n}).` };
  const text = `${on} of ${countOf(n, 'rep')} on target${fast > 0 ? `, ${fast} faster` : ''}${slow > 0 ? `, ${slow} slower` : ''}.`;
  return { kind: fast + slow > n / 2 ? 'warning' : 'info', text };
}

const hillNote: PlanNote = { kind: 'info', text: "Hill efforts are run by effort: their pace isn't compared." };

function zoneRows(planned: ZoneSeconds, done: ZoneSeconds): ZoneComparison[] {
  return paceZoneOrder
    .map((zone) => ({ zone, plannedS: roundHalfUp(planned[zone]), doneS: roundHalfUp(done[zone]) }))
    .filter((row) => row.plannedS >= zoneRowMinS || row.doneS >= zoneRowMinS);
}

/** The file (or null without one) gives the zone times and laps; without it only the totals compare. */
export function comparePlanToRun(
  session: Session,
  activity: Activity,
  file: ParsedActivity | null,
  vdot: number,
): PlanVsActual {
  const { workout } = session;
  const plannedTotals = workout ? workoutTotals(workout, vdot) : { distanceM: session.km * 1000, durationS: session.durationS };
  const doneZones = file ? timeInPaceZones(file.records, vdot) : null;
  const plannedZones = workout ? plannedTimeInPaceZones(workout, vdot) : null;

  const qualityZone = plannedZones ? (qualityZoneOrder.find((zone) => plannedZones[zone] >= qualityZoneMinS) ?? null) : null;
  const qualityZones = qualityZoneOrder.slice(qualityZone ? qualityZoneOrder.indexOf(qualityZone) : 0);
  const plannedQualityS = plannedZones ? sumOver(plannedZones, qualityZones) : 0;
  const doneQualityS = doneZones ? sumOver(doneZones, qualityZones) : null;
  const words = `${paceZoneWords[qualityZone ?? 'M']} pace or faster`;
  const steps = workout && file ? compareLapsToSteps(workout, file.laps, vdot) : null;

  const notes = [
    distanceNote(activity.distanceM / 1000, plannedTotals.distanceM / 1000),
    doneQualityS !== null && !hasHillStep(workout)
      ? qualityNote({ plannedS: plannedQualityS, doneS: doneQualityS, words, movingTimeS: activity.movingTimeS })
      : null,
    steps ? repsNote(steps) : null,
    hasHillStep(workout) ? hillNote : null,
  ].filter((note): note is PlanNote => note !== null);

  return {
    qualityZone,
    planned: {
      km: roundTo(plannedTotals.distanceM / 1000, 1),
      durationS: roundHalfUp(plannedTotals.durationS),
      load: session.load,
      qualityS: roundHalfUp(plannedQualityS),
    },
    done: {
      km: roundTo(activity.distanceM / 1000, 1),
      durationS: activity.movingTimeS,
      load: roundHalfUp(activityLoad(activity).load),
      qualityS: doneQualityS,
    },
    zones: plannedZones && doneZones ? zoneRows(plannedZones, doneZones) : null,
    steps,
    notes,
  };
}
