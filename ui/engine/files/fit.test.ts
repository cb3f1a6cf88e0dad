import { describe, expect, it } from 'vitest';
import { fitEpochOffsetS, parseFit } from './fit';
import { buildFit, type FitSample, type FitSpec, fitStart, intervalsFit, pausedRunFit, rideFit, steadyRunFit, steadySamples } from './fixtures/fitBuilder';
import { parseActivityFile } from './parse';
import { summarizeActivityFile } from './summary';

describe('FIT reader', () => {
  it('reads samples, totals, sport and the local offset of a steady run', async () => {
    const parsed = await parseFit(steadyRunFit(600));
    expect(parsed.start).toEqual(fitStart);
    expect(parsed.sport).toBe('running');
    expect(parsed.localOffsetS).toBe(7200);
    expect(parsed.records).toHaveLength(601);
    expect(parsed.records[10]).toEqual({ t: 10, distanceM: 30, speedMps: 3, hr: 150, altitudeM: 100, cadence: 85, power: null });
    expect(parsed.totals).toEqual({ distanceM: 1800, timerS: 600, elapsedS: 600, ascentM: 40, avgHr: 150, maxHr: 160, avgCadence: 85 });
  });

  it('writes the local start two hours after the UTC start for a run recorded at UTC+2', async () => {
    const summary = summarizeActivityFile(await parseFit(steadyRunFit(600)));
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

  describe('start and local offset', () => {
    const samples = steadySamples(600, 3, 150);
    const end = fitStart.getTime() / 1000 + 600;
    // The offset that makes the activity's local timestamp a given raw value (seconds since the FIT epoch).
    const offsetForRawLocal = (raw: number) => raw + fitEpochOffsetS - end;
    const deviceClock = new Date((fitEpochOffsetS + 2) * 1000);

    it.each([
      ['UTC+2', 7200, 7200, '2024-03-05T08:00:00'],
      ['UTC−9:30', -34_200, -34_200, '2024-03-04T20:30:00'],
      ['UTC+14', 50_400, 50_400, '2024-03-05T20:00:00'],
      ['a local timestamp of 0', offsetForRawLocal(0), 0, '2024-03-05T06:00:00'],
      ['UTC+15', 54_000, 0, '2024-03-05T06:00:00'],
      ['UTC−14:01', -50_460, 0, '2024-03-05T06:00:00'],
    ])('a file recorded at %s starts at the right local time', async (_name, recorded, offset, startLocal) => {
      const parsed = await parseFit(buildFit({ start: fitStart, samples, localOffsetS: recorded }));
      expect(parsed.localOffsetS).toBe(offset);
      expect(summarizeActivityFile(parsed).startLocal).toBe(startLocal);
    });

    it('takes the creation time of a file whose clock counts from the device being switched on', async () => {
      const parsed = await parseFit(buildFit({ start: deviceClock, timeCreated: fitStart, samples }));
      expect(parsed.start).toEqual(fitStart);
      expect(parsed.records.at(-1)?.t).toBe(600);
      expect(summarizeActivityFile(parsed)).toMatchObject({ distanceM: 1800, elapsedTimeS: 600 });
    });

    it('refuses such a file that holds no date', async () => {
      await expect(parseFit(buildFit({ start: deviceClock, samples }))).rejects.toThrow(
        'unreadable FIT file: its clock counts from when the device was switched on, and it holds no date',
      );
    });
  });

  it('reads laps with their start times relative to the first sample', async () => {
    const parsed = await parseFit(intervalsFit());
    expect(parsed.laps).toHaveLength(12);
    expect(parsed.laps[0]).toEqual({ startT: 0, distanceM: 1080, timerS: 240, avgHr: 170, avgSpeedMps: 4.5 });
    expect(parsed.laps[1]).toEqual({ startT: 240, distanceM: 300, timerS: 120, avgHr: 140, avgSpeedMps: 2.5 });
    expect(parsed.totals).toBeUndefined();
    expect(parsed.localOffsetS).toBeNull();
  });

  it('reads a ride with power', async () => {
    const parsed = await parseFit(rideFit());
    expect(parsed.records[100]).toMatchObject({ power: 200, speedMps: 8 });
    expect(summarizeActivityFile(parsed)).toMatchObject({ sportType: 'Ride', distanceM: 28800, movingTimeS: 3600 });
  });

  it('leaves a pause out of the moving time when there are no totals', async () => {
    const summary = summarizeActivityFile(await parseFit(pausedRunFit()));
    expect(summary.elapsedTimeS).toBe(1500);
    // 600 gaps before the stop and 599 after it; the 301 s gap across the stop does not count.
    expect(summary.movingTimeS).toBe(1199);
    expect(summary.distanceM).toBe(3600);
  });

  it('keeps what a truncated file decoded', async () => {
    const whole = steadyRunFit(600);
    const parsed = await parseFit(whole.subarray(0, Math.floor(whole.length / 2)));
    expect(parsed.records.length).toBeGreaterThan(100);
    expect(parsed.records.length).toBeLessThan(601);
    expect(parsed.records.at(-1)?.t).toBe(parsed.records.length - 1);
  });

  it.each([
    ['a file cut before its first record', (bytes: Uint8Array) => bytes.subarray(0, 30), /^unreadable FIT file: FIT Runtime Error end of stream/],
    ['a bad header size', (bytes: Uint8Array) => Uint8Array.from([13, ...bytes.subarray(1)]), /^not a FIT file$/],
  ])('rejects %s', async (_name, damage, message) => {
    await expect(parseActivityFile(damage(steadyRunFit(60)))).rejects.toThrow(message);
  });

  describe('damaged and implausible files', () => {
    const run = (sample: Partial<FitSample>, session?: FitSpec['session']) =>
      buildFit({ start: fitStart, samples: [...steadySamples(59, 3, 150), { t: 60, distanceM: 180, ...sample }], sport: 'running', session });
    // The bytes where `changed` differs from the sound run put into the sound run, its CRC left as it was:
    // what a flipped byte on a disk or a cable does.
    const damaged = (changed: Uint8Array, sound: Partial<FitSample> = { speedMps: 3 }) => {
      const bytes = run(sound);
      expect(changed.length).toBe(bytes.length);
      const crc = bytes.length - 2;
      changed.subarray(0, crc).forEach((byte, at) => (bytes[at] = byte));
      return bytes;
    };

    it.each([
      ['a speed of 4,755 m/s', () => damaged(run({ speedMps: 4755 }))],
      ['an altitude of 1,290 km', () => damaged(run({ speedMps: 3, altitudeM: 1.29e6 }), { speedMps: 3, altitudeM: 101 })],
      ['a changed CRC', () => {
        const bytes = run({ speedMps: 3 });
        bytes[bytes.length - 1] ^= 0x40;
        return bytes;
      }],
    ])('refuses a file whose bytes fail its CRC: %s', async (_name, bytes) => {
      await expect(parseActivityFile(bytes())).rejects.toThrow(/^unreadable FIT file: FIT Runtime Error at byte \d+ CRC error$/);
    });

    it('leaves out a sample value no person or bicycle records', async () => {
      const parsed = await parseFit(run({ speedMps: 4755, hr: 240, altitudeM: 1.29e6, power: 60_000, cadence: 254 }));
      expect(parsed.records.at(-1)).toEqual({ t: 60, distanceM: 180, speedMps: null, hr: 240, altitudeM: null, cadence: 254, power: null });
      expect(summarizeActivityFile(parsed)).toMatchObject({ distanceM: 180, elevationGainM: 0, maxHr: 240 });
    });

    const totals = { distanceM: 180, timerS: 60, elapsedS: 60 };
    it.each([
      ['a distance of 40,000 km', { ...totals, distanceM: 4e7 }, 'total distance 40000000 m'],
      ['4,755 m/s on average', { ...totals, distanceM: 285_300 }, 'average speed 4755 m/s'],
      ['a timer of 40 days', { ...totals, timerS: 40 * 86_400 }, 'timer time 3456000 s'],
      ['a heart rate of 254', { ...totals, maxHr: 254 }, 'maximum heart rate 254 bpm'],
    ])('refuses a file whose device totals give %s', async (_name, session, message) => {
      await expect(parseFit(run({ speedMps: 3 }, session))).rejects.toThrow(`unreadable FIT file: ${message}`);
    });

    it('reads the largest plausible totals', async () => {
      const parsed = await parseFit(run({ speedMps: 3 }, { distanceM: 6000, timerS: 60, elapsedS: 30 * 86_400, ascentM: 65_000, maxHr: 250 }));
      expect(parsed.totals).toMatchObject({ distanceM: 6000, elapsedS: 2_592_000, ascentM: 65_000, maxHr: 250 });
    });
  });

  it('treats missing values as null', async () => {
    const parsed = await parseFit(buildFit({ start: fitStart, samples: [{ t: 0 }, { t: 1, hr: 120 }] }));
    expect(parsed.records).toEqual([
      { t: 0, distanceM: null, speedMps: null, hr: null, altitudeM: null, cadence: null, power: null },
      { t: 1, distanceM: null, speedMps: null, hr: 120, altitudeM: null, cadence: null, power: null },
    ]);
    expect(parsed.sport).toBeNull();
  });
});
