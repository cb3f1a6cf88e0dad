import { describe, expect, it } from 'vitest';
import { computeActivityMetrics } from '../metrics/activityMetrics';
import { isHumanEffort } from '../paces/paces';
import { distanceJumpFit } from './fixtures/fitBuilder';
import { gpxDocument, northwardPoints, spikedRunGpx, tcxDocument } from './fixtures/textTracks';
import { implausibleSummary } from './plausible';
import { parseActivityFile } from './parse';
import { summarizeActivityFile } from './summary';

const bytes = (text: string) => new TextEncoder().encode(text);

// 1,800 steps of 0.00003° of latitude, 3.34 m each, less the two to and from the fix that was off.
const cleanGpxM = 1798 * 3.3358;

describe('a glitch in a recorded track', () => {
  it.each([
    ['a GPX run with one fix 5 km off the track', () => bytes(spikedRunGpx()), cleanGpxM],
    ['a FIT run whose distance field jumps 5 km in one second', () => distanceJumpFit(), 5397],
  ])('%s: left out of the stored distance and of every best effort', async (_, file, distanceM) => {
    const parsed = await parseActivityFile(file());
    const summary = summarizeActivityFile(parsed);
    expect(summary.distanceM).toBeCloseTo(distanceM, -1);
    expect(summary.avgSpeedMps).toBeLessThan(3.5);
    const metrics = computeActivityMetrics(parsed);
    expect(metrics.distanceM).toBeCloseTo(distanceM, -1);
    expect(metrics.bestDistances.map((best) => best.distanceM)).toEqual([1000, 3000, 5000]);
    for (const best of metrics.bestDistances) expect(best.timeS).toBeGreaterThan(best.distanceM / 3.5);
    expect(metrics.bestDurations.every((best) => best.distanceM < best.durationS * 3.5)).toBe(true);
    expect(metrics.best30?.distanceM).toBeLessThan(1800 * 3.5);
  });

  // Ten minutes climbing 0.1 m a second, with a reading now and then that no device measured.
  const glitchedPoints = northwardPoints(601, '2024-03-05T06:00:00Z', (i) => ({
    ele: i % 100 === 50 ? -1e9 : 400 + i * 0.1,
    hr: i % 100 === 60 ? 900 : 150,
    cad: i % 100 === 70 ? 1e6 : 85,
  }));
  it.each([
    ['GPX', () => gpxDocument(glitchedPoints)],
    ['TCX', () => tcxDocument([{ startTime: '2024-03-05T06:00:00Z', distanceM: 6672, timerS: 600, points: glitchedPoints }])],
  ])('a %s reading beyond what a person can record is left out, and the run is kept', async (_, document) => {
    const parsed = await parseActivityFile(bytes(document()));
    for (const measure of ['altitudeM', 'hr', 'cadence'] as const) {
      expect(parsed.records.filter((point) => point[measure] === null)).toHaveLength(6);
    }
    const summary = summarizeActivityFile(parsed);
    expect(implausibleSummary(summary)).toBeNull();
    expect(summary.elevationGainM).toBeCloseTo(60, -1);
    expect(summary.maxHr).toBe(150);
  });

  it('leaves the device total alone while no glitch was left out', async () => {
    const parsed = await parseActivityFile(distanceJumpFit());
    expect(parsed.distanceGlitches).toBe(1);
    const sound = { ...parsed, distanceGlitches: undefined };
    expect(summarizeActivityFile(sound).distanceM).toBe(10_400);
  });

  it('never keeps a best effort no athlete runs, whatever the samples say', () => {
    // A file of no known sport is bounded only by what a sample can record: 60 m/s passes that.
    const records = Array.from({ length: 1201 }, (_, t) => ({
      t,
      distanceM: t * 3 + (t > 600 ? 1200 : t > 580 ? (t - 580) * 60 : 0),
      speedMps: null,
      hr: null,
      altitudeM: null,
      cadence: null,
      power: null,
    }));
    const metrics = computeActivityMetrics({ sport: null, start: new Date('2024-03-05T06:00:00Z'), records, laps: [], localOffsetS: null });
    expect(metrics.distanceM).toBe(4800);
    expect(metrics.bestDistances.map((best) => best.distanceM)).toEqual([3000]);
    expect(metrics.bestDurations.map((best) => best.durationS)).toEqual([720, 1200]);
    for (const best of metrics.bestDistances) expect(isHumanEffort(best.distanceM, best.timeS)).toBe(true);
  });
});
