import { CrcCalculator, Decoder, Stream } from '@garmin/fitsdk';
import { describe, expect, it } from 'vitest';
import { fitEpochOffsetS, parseFit } from './fit';
import { expandCompressedTimestamps } from './fitTimestamps';
import { buildFit, fitStart } from './fixtures/fitBuilder';

const crc = CrcCalculator.calculateCRC;
const u16 = (value: number) => [value & 0xff, value >> 8];
const u32 = (value: number) => [value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff, value >>> 24];

// A start whose low five bits are 30, so that the third compressed sample rolls the counter over.
const startS = Math.floor(fitStart.getTime() / 1000) - fitEpochOffsetS;
const rolling = startS - (startS & 0x1f) + 30;

/** Definitions of the record message (20): local type 0 with its timestamp, local type 1 without. */
const recordWithTimestamp = [0x40, 0, 0, ...u16(20), 3, 253, 4, 0x86, 5, 4, 0x86, 3, 1, 0x02];
const recordWithout = [0x41, 0, 0, ...u16(20), 2, 5, 4, 0x86, 3, 1, 0x02];
const fullRecord = (timestamp: number, distanceM: number, hr: number) => [0x00, ...u32(timestamp), ...u32(distanceM * 100), hr];
const compressedRecord = (timestamp: number, distanceM: number, hr: number) => [0x80 | (1 << 5) | (timestamp & 0x1f), ...u32(distanceM * 100), hr];
const plainRecord = (distanceM: number, hr: number) => [0x01, ...u32(distanceM * 100), hr];

/** A FIT file of these records as a device writes it: a 14-byte header with its CRC, the records, the file's CRC. */
function fitFile(records: number[]): Uint8Array {
  const header = [14, 0x20, ...u16(2195), ...u32(records.length), ...'.FIT'.split('').map((c) => c.charCodeAt(0))];
  const file = new Uint8Array([...header, ...u16(crc(Uint8Array.from(header), 0, 12)), ...records, 0, 0]);
  const end = file.length - 2;
  file.set(u16(crc(file, 0, end)), end);
  return file;
}

/** One sample a second from `rolling`: the first written whole, the next ones compressed. */
function compressedRun(samples: number): Uint8Array {
  const records = [...recordWithTimestamp, ...fullRecord(rolling, 0, 120), ...recordWithout];
  for (let t = 1; t < samples; t++) records.push(...compressedRecord(rolling + t, 3 * t, 120 + t));
  return fitFile(records);
}

const decoded = (bytes: Uint8Array) => new Decoder(Stream.fromByteArray(bytes)).read({ convertDateTimesToDates: false });

describe('compressed timestamps', () => {
  it('are written out as full ones, across the counter rolling over', () => {
    const { messages, errors } = decoded(expandCompressedTimestamps(compressedRun(6), crc));
    expect(errors).toEqual([]);
    expect((messages.recordMesgs ?? []).map((r) => [Number(r.timestamp) - rolling, r.distance, r.heartRate])).toEqual([
      [0, 0, 120], [1, 3, 121], [2, 6, 122], [3, 9, 123], [4, 12, 124], [5, 15, 125],
    ]);
  });

  it('read as the same run as the file written with full timestamps', async () => {
    const start = new Date((rolling + fitEpochOffsetS) * 1000);
    const samples = Array.from({ length: 40 }, (_, t) => ({ t, distanceM: 3 * t, hr: 120 + t }));
    const whole = await parseFit(buildFit({ start, samples }));
    const compressed = await parseFit(compressedRun(40));
    expect(compressed.start).toEqual(start);
    expect(compressed.records).toEqual(whole.records);
  });

  it('give a message on the same local type after them its own definition back', () => {
    const records = [...recordWithTimestamp, ...fullRecord(rolling, 0, 120), ...recordWithout];
    records.push(...compressedRecord(rolling + 1, 3, 121), ...plainRecord(6, 122), ...compressedRecord(rolling + 3, 9, 123));
    const { messages, errors } = decoded(expandCompressedTimestamps(fitFile(records), crc));
    expect(errors).toEqual([]);
    expect((messages.recordMesgs ?? []).map((r) => [r.timestamp === undefined ? null : Number(r.timestamp) - rolling, r.distance])).toEqual([
      [0, 0], [1, 3], [null, 6], [3, 9],
    ]);
  });

  it('leave a file without them as it is, and a damaged file still failing its CRC', async () => {
    const sound = buildFit({ start: fitStart, samples: [{ t: 0, hr: 120 }, { t: 1, hr: 121 }] });
    expect(expandCompressedTimestamps(sound, crc)).toBe(sound);

    const flipped = compressedRun(6);
    flipped[60] ^= 0x04;
    await expect(parseFit(flipped)).rejects.toThrow(/^unreadable FIT file: FIT Runtime Error at byte \d+ CRC error$/);
  });

  it('are read as far as a file cut short goes', async () => {
    const whole = compressedRun(30);
    const parsed = await parseFit(whole.subarray(0, whole.length - 40));
    expect(parsed.records.length).toBeGreaterThan(20);
    expect(parsed.records.length).toBeLessThan(30);
    expect(parsed.records.at(-1)?.t).toBe(parsed.records.length - 1);
  });
});
