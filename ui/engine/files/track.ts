/**
 * Geometry and gap-filling shared by the text formats (GPX, TCX), which carry positions but rarely speeds,
 * and the glitches every format's distance can hold.
 */
import { plausibleRanges } from './plausible';
import { normalizeSportType } from './sportType';
import type { ParsedActivity, TrackPoint } from './types';

const earthRadiusM = 6_371_008.8;

const radians = (degrees: number) => (degrees * Math.PI) / 180;

/** Great-circle distance in metres between two points given in degrees. */
export function haversineM(lat1: number, lon1: number, lat2: number, lon2: number): number {
  const dLat = radians(lat2 - lat1);
  const dLon = radians(lon2 - lon1);
  const a = Math.sin(dLat / 2) ** 2 + Math.cos(radians(lat1)) * Math.cos(radians(lat2)) * Math.sin(dLon / 2) ** 2;
  return 2 * earthRadiusM * Math.asin(Math.min(1, Math.sqrt(a)));
}

/**
 * Running distance over the points that have coordinates; null until the first one. A fix at exactly
 * (0, 0) is a receiver that had no fix and wrote zeros: it counts as missing, else one such point in a
 * run through Europe adds thousands of kilometres.
 */
export class CoordinateDistance {
  private last: [number, number] | null = null;
  private sum = 0;

  add(lat: number | null, lon: number | null): number | null {
    if (lat !== null && lon !== null && (lat !== 0 || lon !== 0)) {
      if (this.last) this.sum += haversineM(this.last[0], this.last[1], lat, lon);
      this.last = [lat, lon];
    }
    return this.last ? this.sum : null;
  }
}

/**
 * Each point without a speed gets the centred speed over the points two before and two after (clamped to
 * the ends), at least 0; null when the two have no distance or no time between them.
 */
export function fillSpeeds(points: TrackPoint[]): TrackPoint[] {
  const last = points.length - 1;
  return points.map((point, i) => {
    if (point.speedMps !== null) return point;
    const before = points[Math.max(0, i - 2)];
    const after = points[Math.min(last, i + 2)];
    const dt = after.t - before.t;
    if (dt <= 0 || before.distanceM === null || after.distanceM === null) return point;
    return { ...point, speedMps: Math.max(0, (after.distanceM - before.distanceM) / dt) };
  });
}

/**
 * The fastest a person moves at any moment, in m/s by stored sport type: a sprint on foot, a descent on a
 * bicycle. One step between two samples of a track that implies more is a GPS or sensor glitch. Whole
 * activities stay far below (speedLimitsMps, in activities/activity.ts); a step can pass those limits for a
 * few seconds. Swims have none: a pool's whole length can land on one sample.
 */
export const topSpeedsMps: Readonly<Record<string, number>> = {
  Run: 12.5,
  TrailRun: 12.5,
  VirtualRun: 12.5,
  Walk: 12.5,
  Hike: 12.5,
  Ride: 40,
  VirtualRide: 40,
  MountainBikeRide: 40,
  GravelRide: 40,
};

/** The top speed of a sport type; one without its own is bounded only by what any sample can record. */
export function topSpeedMps(sportType: string): number {
  return Object.hasOwn(topSpeedsMps, sportType) ? topSpeedsMps[sportType] : plausibleRanges.speedMps[1];
}

/**
 * The records with every glitch left out of the running distance: a step from one sample to the next
 * that implies more than `topSpeedMps` (a fix kilometres off the track, a distance counter that jumps)
 * adds nothing, and neither does the step back from a fix that was off. Each later distance is lowered
 * by what was left out before it; steps of sound samples, also backwards ones, stay as they were. A
 * step's time counts as at least a second, the resolution of the samples' times.
 */
export function withoutDistanceGlitches(points: TrackPoint[], topSpeedMps: number): { records: TrackPoint[]; glitches: number } {
  let previous: TrackPoint | null = null;
  let leftOutM = 0;
  let glitches = 0;
  const records = points.map((point) => {
    if (point.distanceM === null) return point;
    const step = previous === null ? 0 : point.distanceM - (previous.distanceM as number);
    if (previous !== null && Math.abs(step) > topSpeedMps * Math.max(1, point.t - previous.t)) {
      leftOutM += step;
      glitches++;
    }
    previous = point;
    return glitches === 0 ? point : { ...point, distanceM: point.distanceM - leftOutM };
  });
  return { records, glitches };
}

/** The samples of a file whose sport text is `sport`, with its distance glitches left out and counted. */
export function glitchFreeTrack(points: TrackPoint[], sport: string | null): Pick<ParsedActivity, 'records' | 'distanceGlitches'> {
  const { records, glitches } = withoutDistanceGlitches(points, topSpeedMps(normalizeSportType(sport)));
  return glitches > 0 ? { records, distanceGlitches: glitches } : { records };
}
