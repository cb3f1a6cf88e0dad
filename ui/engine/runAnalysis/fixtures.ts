/** Recorded-run builders for tests: samples from a few numbers, runs from segments of steady pace. */
import type { FileLap, ParsedActivity, TrackPoint } from '../files/types';

export function point(t: number, distanceM: number | null, fields: Partial<TrackPoint> = {}): TrackPoint {
  return { t, distanceM, speedMps: null, hr: null, altitudeM: null, cadence: null, power: null, ...fields };
}

export interface Segment {
  seconds: number;
  /** Seconds per km. */
  paceS: number;
  /** A stop of this many seconds before the segment. */
  pauseS?: number;
  hr?: number;
}

/** One sample a second from t = 0 and 0 m, each segment at its own steady pace. */
export function runOf(segments: readonly Segment[]): TrackPoint[] {
  const samples = [point(0, 0)];
  let t = 0;
  let d = 0;
  for (const { seconds, paceS, pauseS = 0, hr = null } of segments) {
    t += pauseS;
    for (let s = 0; s < seconds; s++) {
      t += 1;
      d += 1000 / paceS;
      samples.push(point(t, d, { hr }));
    }
  }
  return samples;
}

export function lap(distanceM: number, timerS: number, avgHr: number | null = null): FileLap {
  return { startT: 0, distanceM, timerS, avgHr, avgSpeedMps: null };
}

export function parsedRun(records: TrackPoint[], laps: FileLap[] = []): ParsedActivity {
  return { sport: 'running', start: null, records, laps, localOffsetS: null };
}
