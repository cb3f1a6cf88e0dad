import { describe, expect, it } from 'vitest';
import { summarizeActivityFile } from './summary';
import type { ParsedActivity, TrackPoint } from './types';

function point(t: number, fields: Partial<TrackPoint> = {}): TrackPoint {
  return { t, distanceM: null, speedMps: null, hr: null, altitudeM: null, cadence: null, power: null, ...fields };
}

function parsed(records: TrackPoint[], fields: Partial<ParsedActivity> = {}): ParsedActivity {
  return { sport: 'running', start: new Date('2024-03-05T06:00:00Z'), records, laps: [], localOffsetS: 0, ...fields };
}

describe('summarizeActivityFile', () => {
  it.each([
    ['1 s gaps at 0.4 m/s', [0, 1, 2].map((t) => point(t, { speedMps: 0.4 })), 2],
    ['11 s gaps at speed', [0, 11, 22].map((t) => point(t, { speedMps: 3 })), 22],
    ['10 s gaps at speed', [0, 10, 20].map((t) => point(t, { speedMps: 3 })), 20],
    ['gaps without speed', [0, 5, 10].map((t) => point(t)), 10],
  ])('moving time from samples: %s', (_name, records, moving) => {
    // With no counted gap the moving time falls back to the elapsed time.
    expect(summarizeActivityFile(parsed(records)).movingTimeS).toBe(moving);
  });

  it('uses the device timer in place of the sample moving time', () => {
    const totals = { distanceM: null, timerS: 1234.4, elapsedS: null, ascentM: null, avgHr: null, maxHr: null, avgCadence: null };
    const summary = summarizeActivityFile(parsed([point(0, { speedMps: 3 }), point(5, { speedMps: 3 })], { totals }));
    expect(summary).toMatchObject({ movingTimeS: 1234, elapsedTimeS: 5 });
  });

  it('counts elevation gain with 2 m hysteresis', () => {
    const records = [100, 101, 101.5, 102, 99, 101].map((altitudeM, t) => point(t, { altitudeM }));
    expect(summarizeActivityFile(parsed(records)).elevationGainM).toBe(4);
    expect(summarizeActivityFile(parsed([point(0), point(1)])).elevationGainM).toBeNull();
  });

  it('averages heart rates above 30 and cadences above 0 from the samples', () => {
    const records = [
      point(0, { hr: 20, cadence: 0, distanceM: 0 }),
      point(1, { hr: 150, cadence: 80, distanceM: 3.04 }),
      point(2, { hr: 151, cadence: 81, distanceM: 6.06 }),
    ];
    expect(summarizeActivityFile(parsed(records))).toEqual({
      startLocal: '2024-03-05T06:00:00',
      sportType: 'Run',
      distanceM: 6.1,
      movingTimeS: 2,
      elapsedTimeS: 2,
      elevationGainM: null,
      avgHr: 151,
      maxHr: 151,
      avgCadence: 81,
      avgSpeedMps: 6.06 / 2,
    });
  });

  it('has no distance or speed without distance samples', () => {
    expect(summarizeActivityFile(parsed([point(0), point(3)]))).toMatchObject({ distanceM: null, avgSpeedMps: null, avgHr: null });
  });
});
