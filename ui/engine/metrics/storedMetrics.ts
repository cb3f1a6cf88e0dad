/**
 * A stored metrics record read back as the page reads it, or null. The core keeps whatever JSON it was
 * given, so a row can hold anything: a record that is not the shape `computeActivityMetrics` writes, or one
 * with an effort no athlete runs (written before such efforts were left out), counts as missing and is
 * worked out again from its file. No stored row can reach a view that would fail on it.
 *
 * @example
 *   storedMetricsOrNull('{"bestDistances":"x"}') === null
 */
import { isHumanEffort } from '../paces/paces';
import type { ActivityMetrics } from './activityMetrics';

type Fields = Record<string, unknown>;

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const isNumberOrNull = (value: unknown) => value === null || isNumber(value);
const isRecord = (value: unknown): value is Fields => value !== null && typeof value === 'object' && !Array.isArray(value);
const isListOf = (value: unknown, item: (entry: Fields) => boolean) =>
  Array.isArray(value) && value.every((entry) => isRecord(entry) && item(entry));

const isDistanceBest = (best: Fields) =>
  isNumber(best.distanceM) && isNumber(best.timeS) && isHumanEffort(best.distanceM, best.timeS);

const isDurationBest = (best: Fields) =>
  isNumber(best.durationS) && isNumber(best.distanceM) && isNumberOrNull(best.avgHr) && isHumanEffort(best.distanceM, best.durationS);

const isHrHistogram = (hist: unknown) => hist === null || (isRecord(hist) && isNumber(hist.from) && Array.isArray(hist.s) && hist.s.every(isNumber));

const best30S = 1800;

const isBest30 = (best: unknown) =>
  best === null ||
  (isRecord(best) && isNumber(best.startS) && isNumber(best.distanceM) && isNumberOrNull(best.hrLast20) && isHumanEffort(best.distanceM, best30S));

function isActivityMetrics(value: unknown): value is ActivityMetrics {
  return (
    isRecord(value) &&
    isNumber(value.durationS) &&
    isNumber(value.distanceM) &&
    isListOf(value.bestDistances, isDistanceBest) &&
    isListOf(value.bestDurations, isDurationBest) &&
    isNumberOrNull(value.decouplingPct) &&
    typeof value.steady === 'boolean' &&
    isNumberOrNull(value.fadePct) &&
    isHrHistogram(value.hrHist) &&
    isNumberOrNull(value.hrMax5s) &&
    isBest30(value.best30)
  );
}

export function storedMetricsOrNull(json: string): ActivityMetrics | null {
  try {
    const value: unknown = JSON.parse(json);
    return isActivityMetrics(value) ? value : null;
  } catch {
    return null;
  }
}
