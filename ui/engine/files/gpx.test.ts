import { describe, expect, it } from 'vitest';
import { gpxDocument, northwardPoints } from './fixtures/textTracks';
import { parseGpx } from './gpx';
import { summarizeActivityFile } from './summary';

const metresPerStep = 11.119508; // 0.0001° of latitude on the mean earth radius

describe('GPX reader', () => {
  it('reads points, sums the distance and fills speeds', () => {
    const points = northwardPoints(6, '2024-03-05T06:00:00Z', (i) => ({ ele: 100 + i, hr: 140 + i, cad: 88 }));
    const parsed = parseGpx(gpxDocument(points));
    expect(parsed.start).toEqual(new Date('2024-03-05T06:00:00Z'));
    expect(parsed.sport).toBe('running');
    expect(parsed.laps).toEqual([]);
    expect(parsed.localOffsetS).toBeNull();
    expect(parsed.totals).toBeUndefined();
    expect(parsed.records.map((r) => r.t)).toEqual([0, 1, 2, 3, 4, 5]);
    expect(parsed.records[5].distanceM).toBeCloseTo(5 * metresPerStep, 3);
    expect(parsed.records[2]).toMatchObject({ hr: 142, altitudeM: 102, cadence: 88, power: null });
    // The middle point's speed spans two points either side; the first point's is clamped at the start.
    expect(parsed.records[2].speedMps).toBeCloseTo(metresPerStep, 3);
    expect(parsed.records[0].speedMps).toBeCloseTo(metresPerStep, 3);
  });

  // Tracks listed later segment first, as some devices and editors write them: read in time order, the
  // run has its true start, length and duration.
  it('reads the points in time order when the file lists them out of order', () => {
    const points = northwardPoints(6, '2024-03-05T06:00:00Z');
    const parsed = parseGpx(gpxDocument([...points.slice(3), ...points.slice(0, 3)]));
    expect(parsed.start).toEqual(new Date('2024-03-05T06:00:00Z'));
    expect(parsed.records.map((r) => r.t)).toEqual([0, 1, 2, 3, 4, 5]);
    expect(parsed.records[5].distanceM).toBeCloseTo(5 * metresPerStep, 3);
    expect(summarizeActivityFile(parsed)).toMatchObject({ startLocal: expect.stringMatching(/^2024-03-0[45]T/), elapsedTimeS: 5, movingTimeS: 5 });
  });

  it('skips points without time, so a file without times has no start', () => {
    const points = northwardPoints(3, '2024-03-05T06:00:00Z').map((p) => ({ ...p, time: null }));
    const parsed = parseGpx(gpxDocument(points));
    expect(parsed.records).toEqual([]);
    expect(() => summarizeActivityFile(parsed)).toThrow('the file has no start time');
  });

  it('keeps distance null before the first coordinates and flat across a point without them', () => {
    const [a, b, c] = northwardPoints(3, '2024-03-05T06:00:00Z');
    const text = gpxDocument([{ time: a.time }, b, { time: c.time }, { ...c, time: '2024-03-05T06:00:03Z', lat: (b.lat ?? 0) + 0.0001 }]);
    const distances = parseGpx(text).records.map((r) => r.distanceM);
    expect(distances[0]).toBeNull();
    expect(distances[1]).toBe(0);
    expect(distances[2]).toBe(0);
    expect(distances[3]).toBeCloseTo(metresPerStep, 3);
  });

  it('ends a point at a self-closing child and reads values with any prefix or case', () => {
    const text = `<gpx version="1.1"><trk><type> cycling </type><trkseg>
      <trkpt lat="47" lon="8"><time>2024-03-05T06:00:00Z</time><extensions><ns3:HeartRate>151</ns3:HeartRate><PowerInWatts>210</PowerInWatts></extensions></trkpt>
      <trkpt lat="47.0001" lon="8"><time>2024-03-05T06:00:01Z</time><speed>5</speed><hr/><HR>99</HR></trkpt>
    </trkseg></trk></gpx>`;
    const parsed = parseGpx(text);
    expect(parsed.sport).toBe('cycling');
    expect(parsed.records[0]).toMatchObject({ hr: 151, power: 210 });
    expect(parsed.records[1]).toMatchObject({ speedMps: 5, hr: null });
  });
});
