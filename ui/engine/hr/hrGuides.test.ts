import { describe, expect, it } from 'vitest';
import type { Zone } from '../types';
import { formatHrGuide, hrGuideFor } from './hrGuides';

describe('heart-rate guides', () => {
  it.each<[Zone, string]>([
    ['jog', '< 136 bpm'],
    ['E', '< 144 bpm'],
    ['M', '144–159 bpm'],
    ['H', '152–164 bpm'],
    ['T', '152–164 bpm'],
    ['I', 'by pace'],
    ['R', 'by pace'],
    ['test', 'by pace'],
    ['hill', 'by pace'],
  ])('%s at LTHR 160 reads %j', (zone, text) => {
    expect(formatHrGuide(hrGuideFor(zone, 160))).toBe(text);
  });

  it('gives bpm bounds, without a lower one for ranges from Z1', () => {
    expect(hrGuideFor('E', 170)).toEqual({ lo: null, hi: 152 });
    expect(hrGuideFor('M', 170)).toEqual({ lo: 153, hi: 169 });
  });
});
