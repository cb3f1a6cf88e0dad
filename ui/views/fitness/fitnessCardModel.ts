/**
 * What the fitness card works out: whether a typed test is plausible and the test it saves, which races
 * still wait for a finish time, the next planned test and the points of the prediction chart.
 *
 * @example
 *   testEntryCheck({ date: '2026-11-04', km: '7.67', minutes: '30', hr: '', notes: '' }).valid === true
 */
import { addDays, daysBetween, formatDate } from '../../engine/dates/dates';
import { type CurrentFitness, type FitnessPoint, fitnessPoints, type ReferenceResult } from '../../engine/model/fitness';
import { marathonDistanceM, raceTimeForVdot, vdotFromPerformance } from '../../engine/paces/paces';
import type { FitnessTest, Race } from '../../engine/types';
import { isStoredDate } from '../../engine/dates/storedDates';
import { type NumberRule, numberBounds, readBoundedNumber, readNumberField, refusalOf } from '../../engine/numbers/fieldBounds';

export interface TestEntry {
  date: string;
  km: string;
  minutes: string;
  hr: string;
  notes: string;
}

export interface TestEntryCheck {
  valid: boolean;
  distanceM: number;
  durationS: number;
  /** The VDOT of the entry while it is valid. */
  vdot: number | null;
  /** Why a typed number is refused, per field (null where fine; an empty distance waits to be typed). */
  problems: TestFieldProblems;
}

export interface TestFieldProblems {
  km: string | null;
  minutes: string | null;
  hr: string | null;
}

const minSpeed = 1.5;
const maxSpeed = 7;
/** What each typed number of a test may be: the bounds the store applies to a test. */
export const testFieldRules = {
  km: { label: 'Distance (km)', bound: numberBounds.testKm, optional: true },
  minutes: { label: 'All-out minutes', bound: numberBounds.testMinutes },
  hr: { label: 'Avg HR', bound: numberBounds.testHr, optional: true },
} as const satisfies Record<keyof TestFieldProblems, NumberRule>;

export function testFieldProblems(entry: TestEntry): TestFieldProblems {
  return {
    km: refusalOf(readNumberField(entry.km, testFieldRules.km)),
    minutes: refusalOf(readNumberField(entry.minutes, testFieldRules.minutes)),
    hr: refusalOf(readNumberField(entry.hr, testFieldRules.hr)),
  };
}

export function testEntryCheck(entry: TestEntry): TestEntryCheck {
  const problems = testFieldProblems(entry);
  const km = readBoundedNumber(entry.km, numberBounds.testKm);
  const minutes = readBoundedNumber(entry.minutes, numberBounds.testMinutes);
  const distanceM = km === null ? 0 : Math.round(km * 1000);
  const durationS = minutes === null ? 0 : minutes * 60;
  const speed = durationS > 0 ? distanceM / durationS : 0;
  const valid = isStoredDate(entry.date) && distanceM > 0 && problems.hr === null && speed >= minSpeed && speed <= maxSpeed;
  return { valid, distanceM, durationS, vdot: valid ? vdotFromPerformance(distanceM, durationS) : null, problems };
}

/** The test to store: heart rate and notes only when typed, so no empty member reaches the store. */
export function testFromEntry(entry: TestEntry, id: string): FitnessTest {
  const { distanceM, durationS } = testEntryCheck(entry);
  const test: FitnessTest = { id, date: entry.date, distanceM, durationS };
  if (entry.hr.trim() !== '') test.avgHrLast20 = Number(entry.hr);
  if (entry.notes.trim() !== '') test.notes = entry.notes.trim();
  return test;
}

export const resultPromptDays = 30;

/** Run races of the last 30 days, today included, that have a distance and no finish time yet. */
export function racesAwaitingResult(races: readonly Race[], today: string): Race[] {
  return races.filter((race) => {
    const age = daysBetween(race.date, today);
    return race.lane === 'run' && (race.distanceM ?? 0) > 0 && !race.resultTimeS && age >= 0 && age <= resultPromptDays;
  });
}

export interface NextTest {
  thursday: string;
  weeks: number;
}

/** The first test week whose Thursday is today or later, with the whole weeks until then. */
export function nextTest(testWeeks: ReadonlySet<string>, today: string): NextTest | null {
  const thursdays = [...testWeeks].map((monday) => addDays(monday, 3)).filter((day) => day >= today).sort();
  if (thursdays.length === 0) return null;
  const thursday = thursdays[0];
  return { thursday, weeks: Math.max(0, Math.round(daysBetween(today, thursday) / 7)) };
}

export interface PredictionPoint {
  date: string;
  seconds: number;
  vdot: number;
  label: string;
}

export function marathonTimeFor(vdot: number): number {
  return raceTimeForVdot(vdot, marathonDistanceM);
}

/**
 * The chart's points: every test and race result and the reference result, but not the starting estimate,
 * whose date is a stand-in (2000-01-01) that would stretch the time axis over decades.
 */
export function predictionPoints(tests: readonly FitnessTest[], reference: ReferenceResult, races: readonly Race[]): PredictionPoint[] {
  const points = fitnessPoints(tests, reference, races).filter((point) => !(reference.placeholder && point.source === 'reference'));
  return points.map((point: FitnessPoint) => ({
    date: point.date,
    seconds: marathonTimeFor(point.vdot),
    vdot: point.vdot,
    label: point.label,
  }));
}

/**
 * Where the card's paces come from, as the insight line names it. A reference result newer than every test
 * and race result (`hasResults`: there are some) is named with its date, not as the stand-in for a test.
 */
export function fitnessSource(fitness: CurrentFitness, reference: ReferenceResult, hasResults: boolean): string {
  if (fitness.source === 'test') return `your ${fitness.label} on ${formatDate(fitness.date)}`;
  if (fitness.source === 'race') return `${fitness.label} (${formatDate(fitness.date)})`;
  // The starting estimate's label already asks for a race or test in brackets; a second bracket would repeat it.
  if (reference.placeholder) return `your ${reference.label}`;
  return hasResults ? `your ${reference.label} (${formatDate(reference.date)})` : `your ${reference.label} (no test yet)`;
}

/**
 * The line that stands in for the prediction chart until it has two points. The starting estimate is no
 * point, so once a first test or race result is in, the chart still waits for the next one: saying it
 * waits for the first would deny the test the insight line names.
 */
export function trendPendingText(points: readonly PredictionPoint[], reference: ReferenceResult, source: string): string {
  const resultIn = points.length === 1 && reference.placeholder;
  if (resultIn) return `The trend appears after your next fitness test or race result. Until then, paces come from ${source}.`;
  // Beside the banner about the starting estimate, the card names that estimate, not a result it lacks.
  const stand = reference.placeholder ? 'the starting estimate' : 'the reference result';
  return `The trend appears after your first fitness test. Until then, paces come from ${stand}.`;
}
