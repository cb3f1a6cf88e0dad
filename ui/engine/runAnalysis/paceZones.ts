/**
 * Time per training-pace zone: the done time of a recorded run, classed by the pace of a short window
 * around each interval, and the planned time of a workout, classed by its steps' zones. The zones meet
 * halfway between the middles of neighbouring pace ranges, so every running pace belongs to one zone.
 *
 * @example
 *   paceZoneOf(240, paceZoneBands(50)) === 'T'
 *   plannedTimeInPaceZones({ steps: [{ kind: 'work', zone: 'jog', durationS: 120 }] }, 50).E === 120
 */
import type { TrackPoint } from '../files/types';
import { paceMid, zonePace } from '../paces/paces';
import type { PaceZones, Workout } from '../types';
import { workoutTimeline } from '../workouts/workout';
import { distanceTrace, isRunningPace, movingGapS } from './trace';

export type PaceZone = keyof PaceZones;

export const paceZoneOrder: readonly PaceZone[] = ['E', 'M', 'H', 'T', 'I', 'R'];
/** The zones that count as quality, slowest first. */
export const qualityZoneOrder: readonly PaceZone[] = ['M', 'H', 'T', 'I', 'R'];

export const paceZoneWords: Readonly<Record<PaceZone, string>> = {
  E: 'easy',
  M: 'marathon',
  H: 'half-marathon',
  T: 'threshold',
  I: 'interval',
  R: 'repetition',
};

/** Seconds per zone, with exactly the keys E, M, H, T, I, R in that order. */
export type ZoneSeconds = Record<PaceZone, number>;

export function emptyZoneSeconds(): ZoneSeconds {
  return { E: 0, M: 0, H: 0, T: 0, I: 0, R: 0 };
}

/** A zone holds the paces p with fastS < p <= slowS. */
export interface PaceZoneBand {
  zone: PaceZone;
  slowS: number;
  fastS: number;
}

const zoneWindowMaxS = 10;
const zoneWindowMinS = 5;

/** The six zones, slowest first; the slowest is open towards slower paces, the fastest towards faster. */
export function paceZoneBands(vdot: number): PaceZoneBand[] {
  const middles = paceZoneOrder
    .map((zone) => ({ zone, mid: paceMid(zonePace(zone, vdot)) }))
    .sort((a, b) => b.mid - a.mid);
  return middles.map(({ zone, mid }, i) => ({
    zone,
    slowS: i === 0 ? Infinity : (mid + middles[i - 1].mid) / 2,
    fastS: i === middles.length - 1 ? 0 : (mid + middles[i + 1].mid) / 2,
  }));
}

export function paceZoneOf(paceS: number, bands: readonly PaceZoneBand[]): PaceZone {
  const band = bands.find((b) => b.fastS < paceS && paceS <= b.slowS) ?? bands[bands.length - 1];
  return band.zone;
}

/**
 * Each interval of at most 10 s goes to the zone of the pace over the 5 to 10 s behind it; stops and
 * paces slower than 12:00/km count nowhere.
 */
export function timeInPaceZones(samples: readonly TrackPoint[], vdot: number): ZoneSeconds {
  const zones = emptyZoneSeconds();
  const bands = paceZoneBands(vdot);
  const trace = distanceTrace(samples);
  let start = 0;
  for (let i = 1; i < trace.length; i++) {
    const sample = trace[i];
    const intervalS = sample.t - trace[i - 1].t;
    if (intervalS <= 0 || intervalS > movingGapS) continue;
    while (trace[start].t < sample.t - zoneWindowMaxS) start++;
    const windowS = sample.t - trace[start].t;
    const windowM = sample.d - trace[start].d;
    if (windowS < zoneWindowMinS || windowM <= 0) continue;
    const pace = (windowS / windowM) * 1000;
    if (!isRunningPace(pace)) continue;
    zones[paceZoneOf(pace, bands)] += intervalS;
  }
  return zones;
}

/** Jogs count as easy; tests and hills are run by effort and count nowhere. */
export function plannedTimeInPaceZones(workout: Workout, vdot: number): ZoneSeconds {
  const zones = emptyZoneSeconds();
  for (const step of workoutTimeline(workout, vdot)) {
    if (step.zone === 'test' || step.zone === 'hill') continue;
    zones[step.zone === 'jog' ? 'E' : step.zone] += step.durationS;
  }
  return zones;
}
