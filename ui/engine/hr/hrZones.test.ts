import { describe, expect, it } from 'vitest';
import { hrIntensitySplit, hrZoneBounds, hrZoneIndex, timeInHrZones, watchZoneBounds } from './hrZones';

describe('hrZoneIndex', () => {
  it.each([
    [135, 160, 'Z1'],
    [136, 160, 'Z2'],
    [143, 160, 'Z2'],
    [144, 160, 'Z3'],
    [160, 160, 'Z5a'],
    [165, 160, 'Z5b'],
    [171, 160, 'Z5c'],
    // 0.85 × 170 = 144.5 rounds up to 145.
    [144, 170, 'Z1'],
    [145, 170, 'Z2'],
  ])('%s bpm at LTHR %s is %s', (bpm, lthr, id) => {
    expect(['Z1', 'Z2', 'Z3', 'Z4', 'Z5a', 'Z5b', 'Z5c'][hrZoneIndex(bpm, lthr)]).toBe(id);
  });
});

describe('time in zones', () => {
  // 130 to 172 bpm, 10 s at each, at LTHR 160.
  const hist = { from: 130, s: Array.from({ length: 43 }, () => 10) };

  it('adds each bin to the zone of its bpm, all seven zones present', () => {
    expect(timeInHrZones(hist, 160)).toEqual({ Z1: 60, Z2: 80, Z3: 80, Z4: 80, Z5a: 50, Z5b: 60, Z5c: 20 });
    expect(timeInHrZones({ from: 100, s: [0, 5] }, 160)).toEqual({ Z1: 5, Z2: 0, Z3: 0, Z4: 0, Z5a: 0, Z5b: 0, Z5c: 0 });
  });

  it('splits them into easy, moderate and hard', () => {
    expect(hrIntensitySplit(hist, 160)).toEqual({ easy: 140, moderate: 210, hard: 80 });
  });
});

describe('zone bounds', () => {
  it('turns LTHR 160 into whole-bpm zones, the top one open without a maximum', () => {
    const bounds = hrZoneBounds(160).map(({ id, lo, hi }) => [id, lo, hi]);
    expect(bounds).toEqual([
      ['Z1', 0, 135],
      ['Z2', 136, 143],
      ['Z3', 144, 151],
      ['Z4', 152, 159],
      ['Z5a', 160, 164],
      ['Z5b', 165, 170],
      ['Z5c', 171, null],
    ]);
    expect(hrZoneBounds(160, 188)[6]).toEqual({ id: 'Z5c', label: '> 106 %', lo: 171, hi: 188 });
  });

  it('rounds half up: LTHR 170 puts Z2 at 145', () => {
    expect(hrZoneBounds(170).slice(0, 2).map(({ lo, hi }) => [lo, hi])).toEqual([
      [0, 144],
      [145, 152],
    ]);
  });

  it.each([
    [160, [136, 144, 152, 160]],
    [170, [145, 153, 162, 170]],
  ])('watch zones 2 to 5 at LTHR %s start at %j', (lthr, starts) => {
    expect(watchZoneBounds(lthr)).toEqual(
      [85, 90, 95, 100].map((fromPct, i) => ({ zone: i + 2, fromPct, fromBpm: starts[i] })),
    );
  });
});
