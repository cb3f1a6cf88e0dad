/**
 * The activity-row values of a parsed file. The device's totals win where a FIT file has them (its distance
 * only while no glitch was left out of the samples); otherwise every value comes from the samples: moving
 * time counts only short gaps at walking speed or more, and the elevation gain ignores climbs under 2 m so
 * that altimeter noise does not add up.
 */
import { roundHalfUp, roundTo } from '../numbers/rounding';
import { localTimestamp } from './localTime';
import { normalizeSportType } from './sportType';
import type { FileSummary, ParsedActivity, TrackPoint } from './types';

const movingSpeedFloorMps = 0.5;
const maxCountedGapS = 10;
const elevationHysteresisM = 2;

function sampleMovingTimeS(records: TrackPoint[]): number {
  let moving = 0;
  for (let i = 1; i < records.length; i++) {
    const gap = records[i].t - records[i - 1].t;
    const speed = records[i].speedMps;
    if (gap > 0 && gap <= maxCountedGapS && (speed === null || speed >= movingSpeedFloorMps)) moving += gap;
  }
  return moving;
}

function elevationGainM(records: TrackPoint[]): number | null {
  let reference: number | null = null;
  let gain = 0;
  for (const { altitudeM } of records) {
    if (altitudeM === null) continue;
    if (reference === null || altitudeM < reference) {
      reference = altitudeM;
    } else if (altitudeM >= reference + elevationHysteresisM) {
      gain += altitudeM - reference;
      reference = altitudeM;
    }
  }
  return reference === null ? null : roundHalfUp(gain);
}

function values(records: TrackPoint[], pick: (p: TrackPoint) => number | null, above: number): number[] {
  const out: number[] = [];
  for (const point of records) {
    const value = pick(point);
    if (value !== null && value > above) out.push(value);
  }
  return out;
}

const roundedMean = (xs: number[]) => (xs.length ? roundHalfUp(xs.reduce((a, b) => a + b, 0) / xs.length) : null);

function largestDistance(records: TrackPoint[]): number | null {
  let largest: number | null = null;
  for (const { distanceM } of records) if (distanceM !== null && (largest === null || distanceM > largest)) largest = distanceM;
  return largest;
}

export function summarizeActivityFile(parsed: ParsedActivity): FileSummary {
  if (!parsed.start) throw new Error('the file has no start time');
  const { records, totals } = parsed;
  const elapsed = totals?.elapsedS ?? records.at(-1)?.t ?? 0;
  const sampleMoving = sampleMovingTimeS(records);
  // A device total sums the same glitches its samples show: once one is left out, the samples count.
  const distance = (parsed.distanceGlitches ? null : totals?.distanceM) ?? largestDistance(records);
  const movingTimeS = roundHalfUp(totals?.timerS ?? (sampleMoving > 0 ? sampleMoving : elapsed));
  // The parsers leave out a heart rate no heart reaches, as they read each sample.
  const heartRates = values(records, (p) => p.hr, 30);
  return {
    startLocal: localTimestamp(parsed.start, parsed.localOffsetS),
    sportType: normalizeSportType(parsed.sport),
    distanceM: distance === null ? null : roundTo(distance, 1),
    movingTimeS,
    elapsedTimeS: roundHalfUp(elapsed),
    elevationGainM: totals?.ascentM ?? elevationGainM(records),
    avgHr: totals?.avgHr ?? roundedMean(heartRates),
    maxHr: totals?.maxHr ?? (heartRates.length ? heartRates.reduce((a, b) => Math.max(a, b)) : null),
    avgCadence: totals?.avgCadence ?? roundedMean(values(records, (p) => p.cadence, 0)),
    avgSpeedMps: distance !== null && movingTimeS > 0 ? distance / movingTimeS : null,
  };
}
