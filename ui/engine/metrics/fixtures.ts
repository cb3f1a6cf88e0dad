/** Made-up runs for metric tests: 1 Hz samples built from segments of constant speed and heart rate. */
import type { ParsedActivity, TrackPoint } from '../files/types';

export interface Segment {
  seconds: number;
  speed: number;
  hr?: number | null;
}

export function point(t: number, distanceM: number | null, hr: number | null = null): TrackPoint {
  return { t, distanceM, speedMps: null, hr, altitudeM: null, cadence: null, power: null };
}

/** One sample at t = 0 and one per second after it; sample t carries the heart rate of the second before. */
export function runRecords(segments: Segment[], stepS = 1): TrackPoint[] {
  const records = [point(0, 0, segments[0]?.hr ?? null)];
  let t = 0;
  let d = 0;
  for (const { seconds, speed, hr = null } of segments) {
    for (let i = 0; i < seconds; i += stepS) {
      t += stepS;
      d += speed * stepS;
      records.push(point(t, d, hr));
    }
  }
  return records;
}

export function parsedRun(records: TrackPoint[]): ParsedActivity {
  return { sport: 'running', start: new Date('2024-03-05T06:00:00Z'), records, laps: [], localOffsetS: null };
}
