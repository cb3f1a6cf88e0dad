import { describe, expect, it } from 'vitest';
import { parseFit } from './fit';
import { buildFit, fitStart, intervalsFit, pausedRunFit, rideFit, steadyRunFit } from './fixtures/fitBuilder';
import { parseActivityFile } from './parse';
import { summarizeActivityFile } from './summary';

describe('FIT reader', () => {
  it('reads samples, totals, sport and the local offset of a steady run', () => {
    const parsed = parseFit(steadyRunFit(600));
    expect(parsed.start).toEqual(fitStart);
    expect(parsed.sport).toBe('running');
    expect(parsed.localOffsetS).toBe(7200);
    expect(parsed.records).toHaveLength(601);
    expect(parsed.records[10]).toEqual({ t: 10, distanceM: 30, speedMps: 3, hr: 150, altitudeM: 100, cadence: 85, power: null });
    expect(parsed.totals).toEqual({ distanceM: 1800, timerS: 600, elapsedS: 600, ascentM: 40, avgHr: 150, maxHr: 160, avgCadence: 85 });
  });

  it('writes the local start two hours after the UTC start for a run recorded at UTC+2', () => {
    const summary = summarizeActivityFile(parseFit(steadyRunFit(600)));
    expect(summary).toMatchObject({
      startLocal: '2024-03-05T08:00:00',
      sportType: 'Run',
      distanceM: 1800,
      movingTimeS: 600,
      elapsedTimeS: 600,
      elevationGainM: 40,
      avgHr: 150,
      maxHr: 160,
      avgCadence: 85,
    });
    expect(summary.avgSpeedMps).toBe(3);
  });

  it('reads laps with their start times relative to the first sample', () => {
    const parsed = parseFit(intervalsFit());
    expect(parsed.laps).toHaveLength(12);
    expect(parsed.laps[0]).toEqual({ startT: 0, distanceM: 1080, timerS: 240, avgHr: 170, avgSpeedMps: 4.5 });
    expect(parsed.laps[1]).toEqual({ startT: 240, distanceM: 300, timerS: 120, avgHr: 140, avgSpeedMps: 2.5 });
    expect(parsed.totals).toBeUndefined();
    expect(parsed.localOffsetS).toBeNull();
  });

  it('reads a ride with power', () => {
    const parsed = parseFit(rideFit());
    expect(parsed.records[100]).toMatchObject({ power: 200, speedMps: 8 });
    expect(summarizeActivityFile(parsed)).toMatchObject({ sportType: 'Ride', distanceM: 28800, movingTimeS: 3600 });
  });

  it('leaves a pause out of the moving time when there are no totals', () => {
    const summary = summarizeActivityFile(parseFit(pausedRunFit()));
    expect(summary.elapsedTimeS).toBe(1500);
    // 600 gaps before the stop and 599 after it; the 301 s gap across the stop does not count.
    expect(summary.movingTimeS).toBe(1199);
    expect(summary.distanceM).toBe(3600);
  });

  it('keeps what a truncated file decoded', () => {
    const whole = steadyRunFit(600);
    const parsed = parseFit(whole.subarray(0, Math.floor(whole.length / 2)));
    expect(parsed.records.length).toBeGreaterThan(100);
    expect(parsed.records.length).toBeLessThan(601);
    expect(parsed.records.at(-1)?.t).toBe(parsed.records.length - 1);
  });

  it.each([
    ['a file cut before its first record', (bytes: Uint8Array) => bytes.subarray(0, 30), /^unreadable FIT file: FIT Runtime Error end of stream/],
    ['a bad header size', (bytes: Uint8Array) => Uint8Array.from([13, ...bytes.subarray(1)]), /^not a FIT file$/],
  ])('rejects %s', (_name, damage, message) => {
    expect(() => parseActivityFile(damage(steadyRunFit(60)))).toThrow(message);
  });

  it('treats missing values as null', () => {
    const parsed = parseFit(buildFit({ start: fitStart, samples: [{ t: 0 }, { t: 1, hr: 120 }] }));
    expect(parsed.records).toEqual([
      { t: 0, distanceM: null, speedMps: null, hr: null, altitudeM: null, cadence: null, power: null },
      { t: 1, distanceM: null, speedMps: null, hr: 120, altitudeM: null, cadence: null, power: null },
    ]);
    expect(parsed.sport).toBeNull();
  });
});
