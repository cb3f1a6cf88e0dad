import { describe, expect, it } from 'vitest';
import { northwardPoints, tcxDocument } from './fixtures/textTracks';
import { tcxDocumentWithLaps } from './fixtures/tcxLaps';
import { parseTcx } from './tcx';

describe('TCX reader', () => {
  it('prefers the recorded distance to the coordinate sum and reads nested values', () => {
    const points = northwardPoints(4, '2024-03-05T06:00:00Z', (i) => ({
      hr: 150 + i,
      ele: 50,
      cad: 90,
      distanceM: i === 2 ? undefined : 10 * i,
      speedMps: i === 0 ? 2.75 : undefined,
    }));
    const parsed = parseTcx(tcxDocument([{ startTime: '2024-03-05T06:00:00Z', distanceM: 30, timerS: 3, avgHr: 151, points }]));
    expect(parsed.sport).toBe('Running');
    expect(parsed.start).toEqual(new Date('2024-03-05T06:00:00Z'));
    expect(parsed.records.map((r) => r.distanceM?.toFixed(1))).toEqual(['0.0', '10.0', '22.2', '30.0']);
    expect(parsed.records[0]).toMatchObject({ t: 0, speedMps: 2.75, hr: 150, altitudeM: 50, cadence: 90 });
    expect(parsed.records[3].speedMps).toBeCloseTo((30 - 10) / 2, 6);
  });

  it('reads every lap from its header, not from its trackpoints', () => {
    const parsed = parseTcx(tcxDocumentWithLaps());
    expect(parsed.laps).toEqual([
      { startT: 0, distanceM: 1000, timerS: 250, avgHr: 160, avgSpeedMps: 4 },
      { startT: 250, distanceM: 0, timerS: 0, avgHr: null, avgSpeedMps: null },
    ]);
  });
});
