import { describe, expect, it } from 'vitest';
import { maxHrRefusal, maxHrRefusedText, maxHrSetting, restingHeartRate } from './heartRateRange';
import { makeHealthDay } from '../recovery/healthFixtures';

const day = (restingHr: number | null) => makeHealthDay('2026-03-02', { restingHr });

describe('restingHeartRate', () => {
  it.each<[string, (number | null)[], number]>([
    ['drops 25 and below and takes index floor(n / 2)', [55, 24, 48, 25, 52, 50], 52],
    ['takes the upper middle of an even count', [50, 40], 50],
    ['skips days without a value', [null, 47, null], 47],
    ['uses 60 without days', [], 60],
    ['uses 60 when no value is plausible', [20, null], 60],
  ])('%s', (_name, rates, bpm) => expect(restingHeartRate(rates.map(day))).toBe(bpm));
});

describe('maxHrSetting', () => {
  it.each<[Record<string, string>, number]>([
    [{ hr_max: '184' }, 184],
    [{ hr_max: '' }, 190],
    [{}, 190],
    [{ hr_max: '0' }, 190],
    [{ hr_max: 'fast' }, 190],
    [{ hr_max: '-5' }, 190],
  ])('%j → %d', (settings, bpm) => expect(maxHrSetting(settings)).toBe(bpm));
});

describe('maxHrRefusal', () => {
  it.each([
    ['', null],
    [' 186 ', null],
    ['140', null],
    ['230', null],
    ['139', maxHrRefusedText],
    ['231', maxHrRefusedText],
    ['-5', maxHrRefusedText],
    ['abc', maxHrRefusedText],
    ['18O', maxHrRefusedText],
    // Stored as whole bpm: a decimal is a typo, not a maximum to keep.
    ['186.5', maxHrRefusedText],
  ])('%j → %s', (text, refusal) => expect(maxHrRefusal(text)).toBe(refusal));
});
