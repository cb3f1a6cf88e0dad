import { describe, expect, it } from 'vitest';
import { goalGap } from './goalGap';

describe('goalGap', () => {
  it.each([
    ['3:04:40 against 3:00:00', 11_080, 10_800, 'marathon', '5 min'],
    ['2:59:50 against 3:00:00', 10_790, 10_800, 'marathon', null],
    ['29 s slower reads as 0 min, so on track', 10_829, 10_800, 'marathon', null],
    ['30 s slower rounds up to 1 min', 10_830, 10_800, 'marathon', '1 min'],
    ['58 s slower, both written 3:27: on track', 12_449, 12_391, 'marathon', null],
    ['2 s slower, written 3:28 against 3:27: a minute', 12_451, 12_449, 'marathon', '1 min'],
    ['a 10K 0.8 s slower, both written 40:00', 2400.4, 2399.6, '10k', null],
    ['a 10K 15 s slower', 2415, 2400, '10k', '15 s'],
    ['a 10K 59.6 s slower reads as a minute', 2459.6, 2400, '10k', '1:00'],
    ['a 10K 70 s slower', 2470, 2400, '10k', '1:10'],
    ['a 10K 0.4 s slower', 2400.4, 2400, '10k', null],
    ['a 10K faster than the goal', 2380, 2400, '10k', null],
  ] as const)('%s', (_, likely, goal, distance, text) => {
    expect(goalGap(likely, goal, distance)).toEqual({ onTrack: text === null, text });
  });
});
