/**
 * The goal step: which upcoming race the wizard starts from, and what a filled-in goal writes. A race
 * chosen from the list keeps its stored distance unless the distance field was changed, so a 15 km race
 * does not quietly become a 10K.
 *
 * @example
 *   goalDistanceOf(21_097.5) === 'half'; goalDistanceOf(8_000) === '5k'
 */
import { type DateEntry, outsideStoredDates } from '../../engine/dates/dateInput';
import type { PlanPart } from '../../engine/edits/changes';
import { addWeeks, formatDate, mondayOf } from '../../engine/dates/dates';
import { isStoredDate, lastStoredDate } from '../../engine/dates/storedDates';
import { formatTime, parseDuration } from '../../engine/dates/durations';
import { goalDistanceLabels, goalDistanceM } from '../../engine/library/planLibrary';
import { implausibleResult } from '../../engine/paces/resultBounds';
import { newId } from '../../engine/plan/plan';
import type { GoalDistance, Plan, Race, RaceGoal } from '../../engine/types';

export const goalDistances: readonly GoalDistance[] = ['5k', '10k', 'half', 'marathon'];

export function goalDistanceOf(distanceM: number): GoalDistance {
  if (distanceM >= 42_000) return 'marathon';
  if (distanceM >= 21_000) return 'half';
  if (distanceM >= 10_000) return '10k';
  return '5k';
}

export function targetPlaceholder(distance: GoalDistance): string {
  if (distance === 'marathon') return '3:59:00';
  if (distance === 'half') return '1:59:00';
  return '25:00';
}

/** Run races of today or later that have a distance, soonest first. */
export function upcomingRunRaces(plan: Plan, today: string): Race[] {
  return plan.races
    .filter((race) => race.lane === 'run' && race.date >= today && race.distanceM !== null)
    .sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

export interface GoalFields {
  /** The stored race the fields came from; null for a new race. */
  raceId: string | null;
  name: string;
  /** The race day, or "" while the field stands for no day. */
  date: string;
  /** Why the race day field stands for no day; absent when the date came from a stored race. */
  dateEntry?: DateEntry;
  distance: GoalDistance;
  /** True once the user has picked a distance himself: only then does a stored race take its metres. */
  distanceChanged: boolean;
  target: string;
}

export const emptyGoalFields: GoalFields = { raceId: null, name: '', date: '', distance: 'marathon', distanceChanged: false, target: '' };

export function raceGoalOf(plan: Plan, raceId: string): RaceGoal | undefined {
  return plan.goals.find((goal): goal is RaceGoal => goal.kind === 'race' && goal.raceId === raceId);
}

export function goalFieldsOf(plan: Plan, race: Race): GoalFields {
  const goal = raceGoalOf(plan, race.id);
  return {
    raceId: race.id,
    name: race.name,
    date: race.date,
    distance: goalDistanceOf(race.distanceM ?? 0),
    distanceChanged: false,
    target: goal ? formatTime(goal.targetTimeS) : '',
  };
}

/** The first upcoming A race, or empty fields for a new marathon. */
export function initialGoalFields(plan: Plan, today: string): GoalFields {
  const race = upcomingRunRaces(plan, today).find((candidate) => candidate.priority === 'A');
  return race ? goalFieldsOf(plan, race) : emptyGoalFields;
}

/**
 * Why the race day is refused at its field, at once: the plan the setup proposes puts a recovery block in
 * the week after the race, and that week must still be a day the store keeps.
 */
export function raceDayPastKeptDays(fields: GoalFields): string | null {
  if (fields.date === '' || isStoredDate(addWeeks(mondayOf(fields.date), 1))) return null;
  return `A plan for this race would run past ${formatDate(lastStoredDate)}, the last day Paceloom keeps: pick an earlier race day, or clear it to skip.`;
}

/**
 * Why the step cannot go on with its race day: a text that is no day, a day already past, or one too late
 * for the plan. An empty race day is no problem: the step then skips the race.
 */
export function goalDateProblem(fields: GoalFields, today: string): string | null {
  const entry = fields.dateEntry ?? (fields.date === '' ? 'empty' : 'date');
  if (entry === 'outside') return outsideStoredDates('Race day');
  if (entry !== 'date' && entry !== 'empty') return 'Race day: type a real day as dd/mm/yyyy, or clear it to skip.';
  if (fields.date !== '' && fields.date < today) return 'The race day is in the past: pick a day from today on, or clear it to skip.';
  return raceDayPastKeptDays(fields);
}

export interface GoalWrites {
  /** The race the fields now stand for; null when the step was skipped without a race day. */
  raceId: string | null;
  /** The race to save, or null when the stored one is already the same. */
  race: Race | null;
  /** The race goal to save, or null when the goals stay as they are. */
  goal: RaceGoal | null;
}

export type GoalStepResult = { ok: true; writes: GoalWrites } | { ok: false; error: string };

function raceFromFields(plan: Plan, fields: GoalFields, makeId: (prefix: string) => string): Race {
  const stored = plan.races.find((race) => race.id === fields.raceId);
  const keepsMetres = stored !== undefined && stored.distanceM !== null && !fields.distanceChanged;
  const distanceM = keepsMetres ? stored.distanceM : goalDistanceM[fields.distance];
  const chosen = { name: fields.name.trim(), date: fields.date, lane: 'run', distanceM, priority: 'A' } as const;
  return stored ? { ...stored, ...chosen } : { id: makeId('r'), ...chosen };
}

/**
 * Why the typed target time is refused: text that is no time, or a time the store would refuse over the
 * distance the race gets (named by its distance while it has no name); null while empty or fine.
 */
export function goalTargetProblem(plan: Plan, fields: GoalFields): string | null {
  const targetText = fields.target.trim();
  if (targetText === '') return null;
  const targetS = parseDuration(targetText);
  if (targetS === null) return 'Target time must look like 1:45:00 or 3:30:00.';
  const race = raceFromFields(plan, fields, () => '');
  return implausibleResult(race.name || goalDistanceLabels[fields.distance], race.distanceM, targetS);
}

/** Checks the goal fields and works out what they write: the race first, then its goal. */
export function goalStepWrites(plan: Plan, fields: GoalFields, makeId: (prefix: string) => string = newId): GoalStepResult {
  if (fields.date === '') return { ok: true, writes: { raceId: fields.raceId, race: null, goal: null } };
  if (fields.name.trim() === '') return { ok: false, error: 'Give the race a name, or clear the date to skip.' };
  const refusal = goalTargetProblem(plan, fields);
  if (refusal !== null) return { ok: false, error: refusal };
  const targetText = fields.target.trim();
  const targetS = targetText === '' ? null : parseDuration(targetText);

  const race = raceFromFields(plan, fields, makeId);
  const stored = plan.races.find((candidate) => candidate.id === race.id);
  const raceChanged = JSON.stringify(stored) !== JSON.stringify(race);
  return { ok: true, writes: { raceId: race.id, race: raceChanged ? race : null, goal: goalToSave(plan, race, targetS) } };
}

function goalToSave(plan: Plan, race: Race, targetS: number | null): RaceGoal | null {
  if (targetS === null) return null;
  const existing = raceGoalOf(plan, race.id);
  if (existing && existing.targetTimeS === targetS) return null;
  const label = existing?.label ?? `${formatTime(targetS)} at ${race.name}`;
  return { ...existing, id: existing?.id ?? `g-${race.id}`, kind: 'race', label, raceId: race.id, targetTimeS: targetS };
}

export interface GoalChange {
  before: PlanPart;
  after: PlanPart;
  label: string;
}

/**
 * What the step writes as one change of the plan: the race and its goal are stored together or not at
 * all, and undone in one step. Null when nothing is written.
 */
export function goalStepChange(plan: Plan, writes: GoalWrites): GoalChange | null {
  const races = writes.race ? [writes.race] : [];
  const goals = writes.goal ? [writes.goal] : [];
  if (races.length === 0 && goals.length === 0) return null;
  const race = writes.race ?? plan.races.find((candidate) => candidate.id === writes.raceId);
  return {
    before: {
      races: plan.races.filter((stored) => stored.id === writes.race?.id),
      goals: plan.goals.filter((stored) => stored.id === writes.goal?.id),
      blocks: [],
    },
    after: { races, goals, blocks: [] },
    label: `save “${race?.name ?? ''}”`,
  };
}
