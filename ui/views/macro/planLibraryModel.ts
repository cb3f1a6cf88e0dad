/**
 * The plan library card's working: its start values, the race date and weeks a plan has, the suggested
 * peak, the application itself and every text the card shows about it. Pure, so the card only holds the
 * form and renders.
 *
 * @example
 *   libraryDistanceOf(42_000) === 'marathon'; libraryDistanceOf(40_000) === null
 *   libraryLabel('half', 14, 55) === 'Half marathon, 14 weeks, peak 55 km'
 */
import { type NumberRule, numberBoundText, readNumberField } from '../../engine/numbers/fieldBounds';
import { isAbove } from '../../engine/checks/compare';
import { type DateEntry, dateProblem } from '../../engine/dates/dateInput';
import { isStoredDate, lastStoredDate } from '../../engine/dates/storedDates';
import { addWeeks, formatDate, mondayOf, weeksBetween } from '../../engine/dates/dates';
import { goalDistanceLabels, goalDistanceM, maxPlanWeeks, minPlanWeeks, suggestPeakKm } from '../../engine/library/planLibrary';
import { peakFromInput, peakRefusal } from '../../engine/library/typedPeak';
import { type LibraryApplication, applyLibraryPlan, lastDayOfWeekN } from '../../engine/library/planLibraryPlacement';
import type { PlanningContext } from '../../engine/model/loadModel';
import { roundHalfUp } from '../../engine/numbers/rounding';
import { blockWeeklyKm, isCutbackWeek } from '../../engine/plan/plan';
import type { Block, BlockKind, Emphasis, GoalDistance, Plan, Race } from '../../engine/types';
import { countWords, emphasisChoices } from './blocks/blockChoices';
import { generateWeek } from '../../engine/week/weekGenerator';
import { qualitySessionTypes } from '../../engine/workouts/workout';
import { formatNumber } from '../../engine/numbers/shown';

export const libraryDistances: readonly GoalDistance[] = ['5k', '10k', 'half', 'marathon'];

export const defaultPlanWeeks: Readonly<Record<GoalDistance, number>> = { '5k': 10, '10k': 12, half: 14, marathon: 18 };

/** The library's emphasis choices are the block editor's. */
export const emphasisOptions = emphasisChoices;

export type PlacementMode = 'race' | 'start';

export interface LibraryForm {
  mode: PlacementMode;
  /** The chosen race's id; empty for none. */
  raceId: string;
  distance: GoalDistance;
  weeks: number;
  peakOverride: number | null;
  /** A typed peak that is refused, kept as typed; while there is one, there is nothing to preview or apply. */
  refusedPeakText?: string;
  /** A typed length that is no number, kept as typed; while there is one, there is nothing to preview or apply. */
  refusedWeeksText?: string;
  emphasis: Emphasis | '';
  addRecovery: boolean;
  /** A Monday, or "" while the start field stands for no day. */
  startWeek: string;
  /** Why the start field stands for no day; read only while `startWeek` is "". */
  startEntry?: DateEntry;
}

/** The library distance within 3 % of the metres, or null. */
export function libraryDistanceOf(metres: number | null | undefined): GoalDistance | null {
  if (metres === null || metres === undefined || !(metres > 0)) return null;
  return libraryDistances.find((distance) => !isAbove(Math.abs(metres / goalDistanceM[distance] - 1), 0.03)) ?? null;
}

/** The run races after today, soonest first. */
export function upcomingRunRaces(plan: Plan, today: string): Race[] {
  return plan.races.filter((race) => race.lane === 'run' && race.date > today).sort((a, b) => a.date.localeCompare(b.date));
}

export function nextMonday(today: string): string {
  return addWeeks(mondayOf(today), 1);
}

export function initialLibraryForm(plan: Plan, today: string): LibraryForm {
  const upcoming = upcomingRunRaces(plan, today);
  const race = upcoming.find((r) => libraryDistanceOf(r.distanceM) !== null) ?? upcoming[0];
  const distance = libraryDistanceOf(race?.distanceM) ?? 'marathon';
  return {
    mode: race ? 'race' : 'start',
    raceId: race?.id ?? '',
    distance,
    weeks: defaultPlanWeeks[distance],
    peakOverride: null,
    emphasis: '',
    addRecovery: true,
    startWeek: nextMonday(today),
  };
}

/**
 * The form on the plan as it is now: a chosen race that is no longer an upcoming run race (deleted, moved
 * or past) is no longer chosen, so the choice, the preview and Apply all say that no race is.
 */
export function withRaceStillUpcoming(form: LibraryForm, races: readonly Race[]): LibraryForm {
  if (form.raceId === '' || races.some((race) => race.id === form.raceId)) return form;
  return { ...form, raceId: '' };
}

/** The form after a race is chosen: a race of a library distance brings its distance and default length. */
export function withRace(form: LibraryForm, race: Race | undefined): LibraryForm {
  const distance = libraryDistanceOf(race?.distanceM);
  if (!race || distance === null) return { ...form, raceId: race?.id ?? '' };
  return { ...withoutRefused(form), raceId: race.id, distance, weeks: defaultPlanWeeks[distance], peakOverride: null };
}

export function withDistance(form: LibraryForm, distance: GoalDistance): LibraryForm {
  return { ...withoutRefused(form), distance, weeks: defaultPlanWeeks[distance], peakOverride: null };
}

/** A library plan's length: whole weeks within the library's range, never rounded or held to it silently. */
export const libraryWeeksRule: NumberRule = { label: 'Length (weeks)', bound: { min: minPlanWeeks, max: maxPlanWeeks, whole: true } };
export const weeksRefusedText = numberBoundText(libraryWeeksRule.label, libraryWeeksRule.bound);

/**
 * The form after a typed length: the length it reads as, or the text kept as typed with its message, so
 * no plan is built from a length the field does not show.
 */
export function withTypedWeeks(form: LibraryForm, text: string): LibraryForm {
  const { refusedWeeksText: _dropped, ...rest } = form;
  const reading = readNumberField(text, libraryWeeksRule);
  return reading.ok && reading.value !== null ? { ...rest, weeks: reading.value } : { ...rest, refusedWeeksText: text };
}

/** The form after a typed peak: the override it sets, or the refused text kept as typed. */
export function withTypedPeak(form: LibraryForm, text: string): LibraryForm {
  const rest = withoutRefusedPeak(form);
  return peakRefusal(text) === null ? { ...rest, peakOverride: peakFromInput(text) } : { ...rest, peakOverride: null, refusedPeakText: text };
}

function withoutRefusedPeak(form: LibraryForm): LibraryForm {
  const { refusedPeakText: _dropped, ...rest } = form;
  return rest;
}

function withoutRefused(form: LibraryForm): LibraryForm {
  const { refusedWeeksText: _dropped, ...rest } = withoutRefusedPeak(form);
  return rest;
}

/** The day the plan ends: the chosen race's date, or the Sunday of the last week from the start week. */
export function libraryRaceDate(form: LibraryForm, plan: Plan): string | null {
  if (form.mode === 'race') return plan.races.find((race) => race.id === form.raceId)?.date ?? null;
  if (form.startWeek === '') return null;
  return lastDayOfWeekN(form.startWeek, form.weeks);
}

export function weeksAvailable(raceDate: string | null, today: string): number {
  if (raceDate === null) return maxPlanWeeks;
  return Math.min(maxPlanWeeks, weeksBetween(nextMonday(today), mondayOf(raceDate)) + 1);
}

/** The mean run km of the weeks present among the four before this week, whole; absent when none is. */
export function libraryCurrentKm(actualRunKm: ReadonlyMap<string, number>, today: string): number | undefined {
  const monday = mondayOf(today);
  const known = [1, 2, 3, 4].map((n) => actualRunKm.get(addWeeks(monday, -n))).filter((km): km is number => km !== undefined);
  if (known.length === 0) return undefined;
  return roundHalfUp(known.reduce((sum, km) => sum + km, 0) / known.length);
}

export interface LibraryOutcome {
  raceDate: string | null;
  weeksAvailable: number;
  currentKm: number | undefined;
  suggestion: { km: number; reason: string };
  peakKm: number;
  application: LibraryApplication | null;
  label: string;
  raceTooClose: boolean;
  startsInPast: boolean;
  /** A block of the plan would start after the last day the store keeps (a late start, or the recovery of a late race). */
  runsPastStoredDates: boolean;
  /** Where the plan's start comes from: the race's date counted back, or the week typed. */
  mode: PlacementMode;
  /** Why the start week stands for no day, in mode "start"; null when it holds one. */
  startProblem: string | null;
}

export function libraryLabel(distance: GoalDistance, weeks: number, peakKm: number): string {
  return `${goalDistanceLabels[distance]}, ${weeks} weeks, peak ${peakKm} km`;
}

/**
 * Everything the card derives from its form. The application's ids are made here, so callers work it
 * out once per change of its inputs, never per render.
 */
export function libraryOutcome(form: LibraryForm, plan: Plan, today: string, actualRunKm: ReadonlyMap<string, number>): LibraryOutcome {
  const raceDate = libraryRaceDate(form, plan);
  const available = weeksAvailable(raceDate, today);
  const currentKm = libraryCurrentKm(actualRunKm, today);
  const goal = form.mode === 'race' ? plan.goals.find((g) => g.kind === 'race' && g.raceId === form.raceId) : undefined;
  const suggestion = suggestPeakKm(form.distance, currentKm, goal?.kind === 'race' ? goal.targetTimeS : undefined);
  const peakKm = form.peakOverride ?? suggestion.km;
  const request = { distance: form.distance, weeks: form.weeks, peakKm, raceDate: raceDate ?? '', currentKm };
  const application =
    raceDate === null || form.refusedPeakText !== undefined || form.refusedWeeksText !== undefined
      ? null
      : applyLibraryPlan(plan, form.emphasis === '' ? request : { ...request, emphasis: form.emphasis }, { addRecovery: form.addRecovery });
  return {
    raceDate,
    weeksAvailable: available,
    currentKm,
    suggestion,
    peakKm,
    application,
    label: libraryLabel(form.distance, form.weeks, peakKm),
    raceTooClose: form.mode === 'race' && raceDate !== null && available < minPlanWeeks,
    startsInPast: application !== null && application.startWeek < mondayOf(today),
    runsPastStoredDates: application !== null && application.added.some((block) => !isStoredDate(block.startWeek)),
    mode: form.mode,
    // A two-digit year still being typed becomes its week when the field is left, which a press on Apply
    // does first: no message meanwhile.
    startProblem:
      form.mode === 'start' && form.startWeek === '' && form.startEntry !== 'unfinished'
        ? dateProblem('Starts (week of)', form.startEntry ?? 'empty', { required: true })
        : null,
  };
}

/** The titles of the key runs in the last full week of the plan's build block. */
export function keySessionsAtPeak(plan: Plan, application: LibraryApplication, weekCtx: PlanningContext): string[] {
  const build = application.added.find((block) => block.kind === 'build');
  if (!build) return [];
  let index = build.weeks - 1;
  while (index > 0 && isCutbackWeek(build, index)) index -= 1;
  const sessions = generateWeek({ ...plan, blocks: application.added }, addWeeks(build.startWeek, index), weekCtx);
  return sessions
    .filter((s) => s.sport === 'run' && (qualitySessionTypes.includes(s.type) || s.type === 'long' || s.type === 'mediumLong'))
    .map((s) => s.title);
}

export interface StripWeek {
  weekStart: string;
  km: number;
  kind: BlockKind;
  name: string;
  /** Bar height in % of the strip. */
  heightPct: number;
}

export function weeklyStrip(added: readonly Block[]): StripWeek[] {
  const weeks = added.flatMap((block) =>
    blockWeeklyKm(block).map((km, i) => ({ weekStart: addWeeks(block.startWeek, i), km, kind: block.kind, name: block.name })),
  );
  const top = Math.max(1, ...weeks.map((week) => week.km));
  return weeks.map((week) => ({ ...week, heightPct: Math.max(4, (week.km / top) * 100) }));
}

export function stripBarTitle(week: StripWeek): string {
  return `${formatDate(week.weekStart)} · ${week.name} · ${week.km} km`;
}

/** The block name after its last " · ", and the method card that explains its kind. */
export function addedBlockName(block: Block): { name: string; method: string } {
  const method = block.kind === 'taper' ? 'taper-shape' : block.kind === 'recovery' ? 'recovery-block' : 'plan-phases';
  const cut = block.name.lastIndexOf(' · ');
  return { name: cut < 0 ? block.name : block.name.slice(cut + 3), method };
}

export function addedBlockDetail(block: Block): string {
  const km = block.startKm === block.peakKm ? formatNumber(block.startKm) : `${formatNumber(block.startKm)}→${formatNumber(block.peakKm)}`;
  return ` · ${block.weeks} wk · ${km} km · from ${formatDate(block.startWeek)}`;
}

/** What the plan does to the blocks already in its weeks. */
export function replacementText(application: LibraryApplication): string {
  const quoted = (blocks: readonly Block[]) => blocks.map((block) => `“${block.name}”`).join(', ');
  const parts: string[] = [];
  if (application.removed.length > 0) parts.push(`Replaces ${quoted(application.removed)}. `);
  for (const { before, after } of application.trimmed) {
    if (after.length === 0) parts.push(`Removes “${before.name}”. `);
    else if (after.length === 1) parts.push(`Shortens “${before.name}” to ${countWords(after[0].weeks, 'week')}. `);
    else parts.push(`Splits “${before.name}” around the plan. `);
  }
  return parts.join('');
}

export const noRaceChosenText = 'Choose a race to fit the plan to, or start it on a week.';

export function libraryWarnings(outcome: LibraryOutcome): string[] {
  const { application, weeksAvailable: available } = outcome;
  const warnings = [...(application?.warnings ?? [])];
  if (outcome.startProblem !== null) warnings.push(outcome.startProblem);
  if (outcome.mode === 'race' && outcome.raceDate === null) warnings.push(noRaceChosenText);
  if (outcome.raceTooClose) warnings.push(`The race is only ${countWords(Math.max(0, available), 'week')} away; plans need ${minPlanWeeks}+ weeks.`);
  if (outcome.startsInPast && application) {
    // From a typed week the plan starts on that week, whatever its length: only a later week helps.
    const remedy = outcome.mode === 'start' ? 'pick a later week' : `shorten it to ${Math.max(minPlanWeeks, available)} weeks or pick a later race`;
    warnings.push(`This plan would start on ${formatDate(application.startWeek)}, in the past: ${remedy}.`);
  }
  if (outcome.runsPastStoredDates) {
    const remedy = outcome.mode === 'start' ? 'pick an earlier week' : 'leave out the recovery after the race';
    warnings.push(`This plan would run past ${formatDate(lastStoredDate)}, the last day Paceloom keeps: ${remedy}.`);
  }
  return warnings;
}

/** Whether the outcome may not be applied, for a reason `libraryWarnings` gives. */
export function libraryRefused(outcome: LibraryOutcome): boolean {
  return outcome.raceTooClose || outcome.startsInPast || outcome.runsPastStoredDates;
}

/** The longest race name a choice shows whole; a longer one is shortened, keeping the date in view. */
export const raceChoiceNameMax = 40;

export function raceChoiceText(race: Race): string {
  const chars = [...race.name];
  const name = chars.length > raceChoiceNameMax ? `${chars.slice(0, raceChoiceNameMax - 1).join('').trimEnd()}…` : race.name;
  return `${name} · ${formatDate(race.date)}`;
}

/** The choice's tooltip: the race's whole name and date; none without a race. */
export function raceChoiceTitle(race: Race | undefined): string | undefined {
  return race && `${race.name} · ${formatDate(race.date)}`;
}
