/**
 * The running fitness in force: VDOT estimates from the reference result of the settings, from 30-minute
 * fitness tests and from race results, and the one that holds on a given day with its training paces.
 *
 * @example
 *   currentFitness([], referenceResult({}), '2026-11-04').vdot ≈ 38.31 // the starting estimate
 */
import { formatResultTime } from '../dates/durations';
import { marathonDistanceM, raceTimeForVdot, trainingPaces, vdotFromPerformance } from '../paces/paces';
import { isPlausibleResult } from '../paces/resultBounds';
import { roundTo } from '../numbers/rounding';
import type { FitnessTest, PaceZones, Race, Settings } from '../types';

export type ReferenceDistance = '5K' | '10K' | 'Half' | 'Marathon';

export const referenceDistances: Record<ReferenceDistance, number> = { '5K': 5000, '10K': 10_000, Half: 21_097.5, Marathon: 42_195 };

export interface ReferenceResult {
  date: string;
  distanceM: number;
  timeS: number;
  label: string;
  /** True for the starting estimate that stands in until a real result is entered. */
  placeholder?: boolean;
}

export type FitnessSource = 'reference' | 'test' | 'race';

export interface FitnessPoint {
  date: string;
  vdot: number;
  source: FitnessSource;
  label: string;
  testId?: string;
  /** The test's average heart rate of its last 20 minutes, or null. */
  lthr?: number | null;
  raceId?: string;
}

export interface CurrentFitness extends FitnessPoint {
  paces: PaceZones;
  /** The predicted marathon time in seconds. */
  marathonS: number;
}

/** The 30-minute all-out test. */
export const testDurationS = 1800;

export const startingEstimate: ReferenceResult = {
  date: '2000-01-01',
  distanceM: 5000,
  timeS: 1500,
  label: 'starting estimate (add a recent race or test)',
  placeholder: true,
};

const setting = (settings: Settings, key: string) => (settings[key] ? settings[key] : undefined);

/**
 * The reference result of the settings, or the starting estimate without one. A time that is not a
 * positive number is no reference: it would give an infinite VDOT and paces of 0:00; nor is one the
 * store's result bounds refuse.
 */
export function referenceResult(settings: Settings): ReferenceResult {
  const timeS = Number(setting(settings, 'ref_time_s'));
  if (!Number.isFinite(timeS) || timeS <= 0) return { ...startingEstimate };
  const key = setting(settings, 'ref_distance') ?? '5K';
  const distanceM = Object.hasOwn(referenceDistances, key) ? referenceDistances[key as ReferenceDistance] : 5000;
  // A result stored before its bounds were checked ("19:08:00" for a 5K) would give a negative VDOT.
  if (!isPlausibleResult(distanceM, timeS)) return { ...startingEstimate };
  return { date: setting(settings, 'ref_date') ?? '2000-01-01', distanceM, timeS, label: `${key} reference result` };
}

export function testVdot(test: FitnessTest): number {
  return vdotFromPerformance(test.distanceM, test.durationS);
}

export function racesWithResults(races: readonly Race[]): Race[] {
  return races.filter((race) => race.lane === 'run' && (race.distanceM ?? 0) > 0 && (race.resultTimeS ?? 0) > 0);
}

function testPoint(test: FitnessTest): FitnessPoint {
  const km = roundTo(test.distanceM / 1000, 2).toFixed(2);
  return { date: test.date, vdot: testVdot(test), source: 'test', label: `30′ test: ${km} km`, testId: test.id, lthr: test.avgHrLast20 ?? null };
}

function racePoint(race: Race): FitnessPoint {
  const timeS = race.resultTimeS as number;
  return {
    date: race.date,
    vdot: vdotFromPerformance(race.distanceM as number, timeS),
    source: 'race',
    label: `${race.name}: ${formatResultTime(timeS)}`,
    raceId: race.id,
  };
}

function referencePoint(reference: ReferenceResult): FitnessPoint {
  return { date: reference.date, vdot: vdotFromPerformance(reference.distanceM, reference.timeS), source: 'reference', label: reference.label };
}

/** Every estimate by date; on one date the reference comes first, then the tests, then the races. */
export function fitnessPoints(tests: readonly FitnessTest[], reference: ReferenceResult, races: readonly Race[] = []): FitnessPoint[] {
  const points = [referencePoint(reference), ...tests.map(testPoint), ...racesWithResults(races).map(racePoint)];
  return points.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

/** The latest estimate dated today or earlier (on one date a race beats a test, a test the reference). */
export function currentFitness(
  tests: readonly FitnessTest[],
  reference: ReferenceResult,
  today: string,
  races: readonly Race[] = [],
): CurrentFitness {
  const inForce = fitnessPoints(tests, reference, races).filter((point) => point.date <= today);
  const point = inForce.length > 0 ? inForce[inForce.length - 1] : referencePoint(reference);
  return { ...point, paces: trainingPaces(point.vdot), marathonS: raceTimeForVdot(point.vdot, marathonDistanceM) };
}
