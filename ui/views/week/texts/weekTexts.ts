/**
 * The words and numbers of the Week view: the tiles, a session card's meta line, a done activity's
 * button, the checks subtitle and a key session's steps.
 *
 * @example
 *   sessionMeta({ km: 10, durationS: 3300, load: 62 }) === '10 km · 55 · load 62'
 *   doneLabel(run10k, plannedEight) === '✓ Run 10.0 km · 125 % of plan'
 */
import { type Activity, isImplausible } from '../../../engine/activities/activity';
import type { Finding } from '../../../engine/checks/finding';
import { addDays, weeksBetween } from '../../../engine/dates/dates';
import type { TrainingState } from '../../../engine/model/trainingModel';
import { roundHalfUp, roundTo } from '../../../engine/numbers/rounding';
import { formatPaceRange } from '../../../engine/paces/paces';
import { blockWeeklyKm, isCutbackWeek } from '../../../engine/plan/plan';
import type { Block, Plan, Session, Zone } from '../../../engine/types';
import { isRepeat } from '../../../engine/workouts/workout';
import { describeStep } from '../editor/stepText';
import { formatDecimals } from '../../../engine/numbers/shown';

/** "45" under an hour, "1:05" from an hour: the minute rounded half up. */
export function clockMinutes(seconds: number): string {
  const minutes = roundHalfUp(seconds / 60);
  return minutes < 60 ? String(minutes) : `${Math.floor(minutes / 60)}:${String(minutes % 60).padStart(2, '0')}`;
}

export function sessionMeta(session: Pick<Session, 'km' | 'durationS' | 'load'>): string {
  return `${session.km > 0 ? `${session.km} km · ` : ''}${clockMinutes(session.durationS)} · load ${session.load}`;
}

export const isChanged = (session: Session) => Boolean(session.edited || session.added || session.date !== session.plannedDate);

/**
 * What an activity's listing adds when its values are beyond what anyone records (a row stored before the
 * store bounded them): the totals and Fitness already leave it out, and the listing says so.
 */
export function leftOutNote(activity: Activity): string {
  return isImplausible(activity) ? ' · ⚠ implausible values: left out of totals and Fitness' : '';
}

export function doneLabel(activity: Activity, planned: Session | null): string {
  const amount = activity.distanceM > 0 ? `${roundTo(activity.distanceM / 1000, 1).toFixed(1)} km` : `${roundHalfUp(activity.movingTimeS / 60)}′`;
  const leftOut = leftOutNote(activity);
  const share =
    planned && planned.km > 0 && activity.distanceM > 0 && leftOut === ''
      ? ` · ${roundHalfUp((activity.distanceM / 1000 / planned.km) * 100)} % of plan`
      : '';
  return `✓ ${activity.sourceSportType} ${amount}${share}${leftOut}`;
}

export function doneTooltip(planned: Session | null): string {
  return planned ? `Done · planned: ${planned.title}. Click for the run and planned vs done.` : 'Done. Click to see the run.';
}

/** The note of the "Week of" tile. */
export function weekNote(plan: Plan, monday: string, block: Block | undefined, training: TrainingState): string {
  let note = '';
  if (block) {
    const index = weeksBetween(block.startWeek, monday);
    note += `week ${index + 1}/${block.weeks} · plan ${blockWeeklyKm(block)[index]} km`;
    if (isCutbackWeek(block, index)) note += ' · cutback';
  }
  if (training.testWeeks.has(monday)) note += ' · fitness test';
  const sunday = addDays(monday, 6);
  const race = plan.races.find((candidate) => candidate.date >= monday && candidate.date <= sunday);
  if (race) note += ` · race: ${race.name}`;
  return note.replace(/^ · /, '');
}

export interface WeekTotals {
  runKm: number;
  rideKm: number;
  hours: number;
  load: number;
}

export function weekTotals(sessions: readonly Session[]): WeekTotals {
  const sum = (list: readonly Session[], of: (session: Session) => number) => list.reduce((total, session) => total + of(session), 0);
  return {
    runKm: roundHalfUp(sum(sessions.filter((s) => s.sport === 'run'), (s) => s.km)),
    rideKm: roundHalfUp(sum(sessions.filter((s) => s.sport === 'ride'), (s) => s.km)),
    hours: roundTo(sum(sessions, (s) => s.durationS) / 3600, 1),
    load: roundHalfUp(sum(sessions, (s) => s.load)),
  };
}

export const paceTileZones: readonly Zone[] = ['E', 'M', 'T', 'I'];

export function paceTile(training: TrainingState): { title: string; rows: [Zone, string][]; note: string } {
  const { fitness, reference } = training;
  return {
    title: ` (VDOT ${formatDecimals(fitness.vdot, 1)})`,
    rows: paceTileZones.map((zone) => [zone, formatPaceRange(fitness.paces[zone as keyof typeof fitness.paces])]),
    note: fitness.source === 'reference' ? `from ${reference.label}` : fitness.label,
  };
}

export interface ChecksCount {
  active: number;
  ignored: number;
}

export function checksCount(findings: readonly Finding[], ignored: ReadonlySet<string>): ChecksCount {
  const ignoredCount = findings.filter((finding) => ignored.has(finding.id)).length;
  return { active: findings.length - ignoredCount, ignored: ignoredCount };
}

export const severityWords = { critical: 'Must fix', warning: 'Warning', info: 'Note' } as const;

/** A key session's steps in words: "2 km easy (…) → 5× (1 km interval (…) + 400 m jog (…)) → …". */
export function keySessionSteps(session: Session, vdot: number): string {
  return (session.workout?.steps ?? [])
    .map((step) => (isRepeat(step) ? `${step.times}× (${step.steps.map((inner) => describeStep(inner, vdot)).join(' + ')})` : describeStep(step, vdot)))
    .join(' → ');
}

export const isKeySession = (session: Session) => Boolean(session.workout) && session.sport === 'run' && session.type !== 'easy';
