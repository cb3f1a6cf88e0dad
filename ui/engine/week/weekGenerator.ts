/**
 * Expands the plan into one week's sessions: runs with workouts, the race, gym sessions, commute rides and
 * the rides of a ride block. Session ids join the week's Monday, the lane or sport, the day index and the
 * type with colons; week edits, chosen alternatives and ignored findings refer to sessions by them, so
 * the same plan and week always give the same ids.
 *
 * @example
 *   generateWeek(plan, '2026-02-25', context).map((s) => s.id)
 *     → ['2026-02-23:ride:0:commute', '2026-02-23:run:1:intervals', '2026-02-23:gym:1', …]
 */
import { addDays, daysBetween, mondayOf, weeksBetween } from '../dates/dates';
import type { PlanningContext } from '../model/loadModel';
import { raceTimeForVdot } from '../paces/paces';
import { blockAt, blockWeeklyKm, commuteKmForWeek } from '../plan/plan';
import { roundHalfUp, roundTo } from '../numbers/rounding';
import { sessionLoad } from '../workouts/sessionLoad';
import type { Block, BlockKind, Plan, Race, Session, SessionChoice, SessionSport } from '../types';
import { marathonBuildBlocks } from './longRunProgression';
import { runWithEachChoice, weekRuns } from './weekRuns';
import { rideTemplates } from './weekTemplates';

export const gymDays = [1, 3];
export const gymTitle = 'Gym: strength';
const gymDurationS = 3600;
const defaultGymPerWeek = 2;
const commuteKmh = 24;
const rideKmh = 27;
const commuteDays = [0, 1, 2, 3, 4];
const kindsWithoutGym: readonly BlockKind[] = ['recovery', 'taper', 'offSeason'];

const sportOrder: Record<SessionSport, number> = { run: 0, gym: 1, ride: 2 };

/** By date, then run before gym before ride, then id. */
export function sortSessions(sessions: readonly Session[]): Session[] {
  return [...sessions].sort(
    (a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0) || sportOrder[a.sport] - sportOrder[b.sport] || a.id.localeCompare(b.id),
  );
}

function weekRace(plan: Plan, monday: string): Race | undefined {
  const sunday = addDays(monday, 6);
  return plan.races.find((race) => race.lane === 'run' && race.date >= monday && race.date <= sunday);
}

function secondsAt(km: number, kmh: number): number {
  return roundHalfUp((km / kmh) * 3600);
}

function withLoad(session: Session, context: PlanningContext): Session {
  return { ...session, load: roundHalfUp(sessionLoad(session, context)) };
}

function raceSession(race: Race, monday: string, block: Block | undefined, context: PlanningContext): Session {
  const distanceM = race.distanceM ?? 0;
  const session: Session = {
    id: `${monday}:run:${daysBetween(monday, race.date)}:race`,
    date: race.date,
    plannedDate: race.date,
    sport: 'run',
    type: 'race',
    title: race.name,
    km: roundTo(distanceM / 1000, 1),
    durationS: distanceM > 0 ? roundHalfUp(raceTimeForVdot(context.vdot, distanceM)) : 0,
    load: 0,
    raceId: race.id,
  };
  if (block) session.blockId = block.id;
  return withLoad(session, context);
}

function gymSessions(monday: string, context: PlanningContext): Session[] {
  return gymDays.slice(0, context.gymPerWeek ?? defaultGymPerWeek).map((day) => {
    const date = addDays(monday, day);
    const session: Session = { id: `${monday}:gym:${day}`, date, plannedDate: date, sport: 'gym', type: 'gym', title: gymTitle, km: 0, durationS: gymDurationS, load: 0 };
    return withLoad(session, context);
  });
}

function commuteSessions(plan: Plan, monday: string, raceDay: number | undefined, context: PlanningContext): Session[] {
  const weekKm = commuteKmForWeek(plan.commute, monday);
  if (weekKm <= 0) return [];
  const km = roundTo(weekKm / commuteDays.length, 1);
  return commuteDays
    .filter((day) => day !== raceDay)
    .map((day) => {
      const date = addDays(monday, day);
      const session: Session = {
        id: `${monday}:ride:${day}:commute`,
        date,
        plannedDate: date,
        sport: 'ride',
        type: 'commute',
        title: `Commute ${km} km`,
        km,
        durationS: secondsAt(km, commuteKmh),
        load: 0,
      };
      return withLoad(session, context);
    });
}

function rideSessions(plan: Plan, monday: string, context: PlanningContext): Session[] {
  const block = blockAt(plan, 'ride', monday);
  if (!block) return [];
  const weekKm = blockWeeklyKm(block)[weeksBetween(block.startWeek, monday)];
  return (rideTemplates[block.kind] ?? []).flatMap((slot) => {
    const km = roundHalfUp(slot.share * weekKm);
    if (km <= 0) return [];
    const date = addDays(monday, slot.day);
    const session: Session = {
      id: `${monday}:ride:${slot.day}:ride`,
      date,
      plannedDate: date,
      sport: 'ride',
      type: 'ride',
      title: `Ride ${km} km`,
      km,
      durationS: secondsAt(km, rideKmh),
      load: 0,
      blockId: block.id,
    };
    return [withLoad(session, context)];
  });
}

const valueKeys = new WeakMap<object, string>();

// Plan parts are never changed in place (an edit makes a new object), so each is written out once.
function valueKey(value: Block | Race | undefined): string {
  if (!value) return '';
  let key = valueKeys.get(value);
  if (key === undefined) {
    key = JSON.stringify(value);
    valueKeys.set(value, key);
  }
  return key;
}

/**
 * Everything `generateWeek` reads of the plan for this week, as a value: two plans with the same key
 * generate the same week with the same context and choices, whichever objects hold them.
 */
export function weekInputsKey(plan: Plan, date: string): string {
  const monday = mondayOf(date);
  const block = blockAt(plan, 'run', monday);
  const chain = block ? marathonBuildBlocks(plan, block) : [];
  return [
    valueKey(block),
    valueKey(weekRace(plan, monday)),
    commuteKmForWeek(plan.commute, monday),
    valueKey(blockAt(plan, 'ride', monday)),
    ...chain.map(valueKey),
  ].join('\n');
}

/** The week's sessions as the plan sets them, with chosen alternatives built in place of the generated runs. */
export function generateWeek(
  plan: Plan,
  date: string,
  context: PlanningContext,
  choices: Readonly<Record<string, SessionChoice>> = {},
): Session[] {
  const monday = mondayOf(date);
  const block = blockAt(plan, 'run', monday);
  const race = weekRace(plan, monday);
  const raceDay = race ? daysBetween(monday, race.date) : undefined;
  const sessions: Session[] = [];
  if (block) sessions.push(...weekRuns({ plan, block, monday, context, choices, raceDay }));
  if (race) sessions.push(raceSession(race, monday, block, context));
  if (block && !kindsWithoutGym.includes(block.kind) && !race) sessions.push(...gymSessions(monday, context));
  sessions.push(...commuteSessions(plan, monday, raceDay, context));
  sessions.push(...rideSessions(plan, monday, context));
  return sortSessions(sessions);
}

/**
 * The session `id` of the week with each of `options` chosen for it besides `choices`, as
 * `generateWeek(plan, date, context, { ...choices, [id]: option }).find((s) => s.id === id)` gives it, where
 * a run is built in a week laid out once rather than the whole week generated again for every option.
 */
export function sessionWithEachChoice(
  plan: Plan,
  date: string,
  context: PlanningContext,
  choices: Readonly<Record<string, SessionChoice>>,
  id: string,
  options: readonly SessionChoice[],
): (Session | undefined)[] {
  const monday = mondayOf(date);
  const block = blockAt(plan, 'run', monday);
  if (!block || !id.startsWith(`${monday}:run:`) || id.endsWith(':race')) {
    return options.map((option) => generateWeek(plan, date, context, { ...choices, [id]: option }).find((s) => s.id === id));
  }
  const race = weekRace(plan, monday);
  const raceDay = race ? daysBetween(monday, race.date) : undefined;
  return runWithEachChoice({ plan, block, monday, context, choices, raceDay }, id, options);
}
