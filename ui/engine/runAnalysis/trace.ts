/**
 * One recorded run as a clean distance trace, its kilometre splits and a smoothed pace trace. Every
 * function is one pass over the samples; stops (gaps longer than 10 s) count as no moving time.
 *
 * @example
 *   kmSplits(samplesOf10250m).length === 11 // the last one 250 m long
 *   paceTrace(samples)[0].pace === null     // the first point has no window behind it
 */
import type { TrackPoint } from '../files/types';
import { roundHalfUp, withoutBinaryNoise } from '../numbers/rounding';

export interface TraceSample {
  t: number;
  d: number;
  hr: number | null;
  alt: number | null;
}

export interface KmSplit {
  /** 1-based. */
  index: number;
  distanceM: number;
  /** Moving time. */
  timeS: number;
  paceSPerKm: number | null;
  avgHr: number | null;
  elevGainM: number;
}

export interface PacePoint {
  km: number;
  t: number;
  pace: number | null;
  hr: number | null;
}

/** A longer gap between two samples is a stop and counts as no time at all. */
export const movingGapS = 10;
/** A rise smaller than this over the lowest point since the last gain is taken as altimeter noise. */
export const elevationHysteresisM = 2;
/** A remainder shorter than this after the last full kilometre gets no split of its own. */
export const minPartialSplitM = 200;
/** Paces slower than 12:00/km are a stop or walking, not running. */
export const slowestPaceS = 720;
export const paceTraceStepS = 10;
const paceWindowMaxS = 30;
const paceWindowMinS = 10;

// Cleaning a value of binary noise is slow, and only a pace right at the limit needs it: the plain
// comparison settles every other pace in a per-sample loop.
export function isRunningPace(paceS: number): boolean {
  return paceS <= slowestPaceS || withoutBinaryNoise(paceS) <= slowestPaceS;
}

/** Far wider than binary noise on an altitude, far narrower than any rise a barometer reports. */
const noiseMarginM = 1e-6;

/** The samples with a distance, strictly increasing in time and never falling back in distance. */
export function distanceTrace(samples: readonly TrackPoint[]): TraceSample[] {
  const trace: TraceSample[] = [];
  for (const sample of samples) {
    if (sample.distanceM === null) continue;
    const last = trace.at(-1);
    if (last && (sample.t <= last.t || sample.distanceM < last.d)) continue;
    trace.push({ t: sample.t, d: sample.distanceM, hr: sample.hr, alt: sample.altitudeM });
  }
  return trace;
}

interface OpenSplit {
  movingS: number;
  hrSum: number;
  hrCount: number;
  gainM: number;
}

const emptySplit = (): OpenSplit => ({ movingS: 0, hrSum: 0, hrCount: 0, gainM: 0 });

function closeSplit(index: number, distanceM: number, open: OpenSplit): KmSplit {
  return {
    index,
    distanceM: roundHalfUp(distanceM),
    timeS: roundHalfUp(open.movingS),
    paceSPerKm: open.movingS > 0 && distanceM > 0 ? (open.movingS / distanceM) * 1000 : null,
    avgHr: open.hrCount > 0 ? roundHalfUp(open.hrSum / open.hrCount) : null,
    elevGainM: roundHalfUp(open.gainM),
  };
}

/**
 * Elevation gain with hysteresis: the reference follows every descent, and only a rise of at least 2 m
 * over it counts (and lifts it), so a noisy altimeter wobbling by a metre adds nothing.
 */
class GainCounter {
  private reference: number | null = null;

  add(altitude: number | null): number {
    if (altitude === null) return 0;
    if (this.reference === null || altitude < this.reference) {
      this.reference = altitude;
      return 0;
    }
    const rawRise = altitude - this.reference;
    if (rawRise < elevationHysteresisM - noiseMarginM) return 0;
    const rise = withoutBinaryNoise(rawRise);
    if (rise < elevationHysteresisM) return 0;
    this.reference = altitude;
    return rise;
  }
}

export function kmSplits(samples: readonly TrackPoint[]): KmSplit[] {
  const trace = distanceTrace(samples);
  const splits: KmSplit[] = [];
  const gain = new GainCounter();
  let open = emptySplit();
  for (let i = 1; i < trace.length; i++) {
    const sample = trace[i];
    const previous = trace[i - 1];
    const gap = sample.t - previous.t;
    const moving = gap <= movingGapS ? gap : 0;
    open.movingS += moving;
    if (sample.hr !== null) {
      open.hrSum += sample.hr;
      open.hrCount += 1;
    }
    open.gainM += gain.add(sample.alt);
    const boundary = (splits.length + 1) * 1000;
    if (sample.d >= boundary) {
      // The sample lies past the boundary: the time it took to run the metres beyond it belongs to the next
      // kilometre, or a steady run sampled every few seconds would show its splits slower than it ran.
      // (A sample already past it, after one that jumped two boundaries, ran its whole gap beyond it.)
      const beyond = previous.d >= boundary ? moving : moving * ((sample.d - boundary) / (sample.d - previous.d));
      open.movingS -= beyond;
      splits.push(closeSplit(splits.length + 1, boundary - splits.length * 1000, open));
      open = { ...emptySplit(), movingS: beyond };
    }
  }
  const last = trace.at(-1);
  const rest = last ? withoutBinaryNoise(last.d - splits.length * 1000) : 0;
  if (trace.length > 1 && rest >= minPartialSplitM) splits.push(closeSplit(splits.length + 1, rest, open));
  return splits;
}

/**
 * A point every `stepS` seconds (and the last sample), its pace taken over the window of up to 30 s
 * behind it; a window under 10 s has no pace, and a pace slower than 12:00/km is a stop (null).
 */
export function paceTrace(samples: readonly TrackPoint[], stepS = paceTraceStepS): PacePoint[] {
  const trace = distanceTrace(samples);
  const points: PacePoint[] = [];
  let lastEmittedT = -Infinity;
  let start = 0;
  for (let i = 0; i < trace.length; i++) {
    const sample = trace[i];
    if (sample.t < lastEmittedT + stepS && i !== trace.length - 1) continue;
    lastEmittedT = sample.t;
    while (trace[start].t < sample.t - paceWindowMaxS) start++;
    const seconds = sample.t - trace[start].t;
    const metres = sample.d - trace[start].d;
    const pace = seconds >= paceWindowMinS && metres > 0 ? (seconds / metres) * 1000 : null;
    points.push({ km: sample.d / 1000, t: sample.t, pace: pace !== null && isRunningPace(pace) ? pace : null, hr: sample.hr });
  }
  return points;
}
