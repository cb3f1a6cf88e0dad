import { describe, expect, it } from 'vitest';
import { point, runOf } from './fixtures';
import { distanceTrace, kmSplits, paceTrace } from './trace';

describe('distanceTrace', () => {
  it('drops samples without distance, with a time that does not increase or a distance that falls back', () => {
    const samples = [point(0, null), point(1, 0), point(1, 5), point(2, 8), point(3, 6), point(4, 8, { hr: 140, altitudeM: 12 }), point(3, 20)];
    expect(distanceTrace(samples)).toEqual([
      { t: 1, d: 0, hr: null, alt: null },
      { t: 2, d: 8, hr: null, alt: null },
      { t: 4, d: 8, hr: 140, alt: 12 },
    ]);
  });
});

describe('kmSplits', () => {
  // 5 m/s: a kilometre every 200 s.
  const runOfMetres = (metres: number) => runOf([{ seconds: metres / 5, paceS: 200 }]);

  it.each([
    [10_150, 10, null],
    [10_199, 10, null],
    [10_200, 11, 200],
    [10_250, 11, 250],
  ])('a run of %i m gives %i splits, the last partial one %s m long', (metres, count, partialM) => {
    const samples = runOfMetres(Math.floor(metres / 5) * 5);
    if (metres % 5 !== 0) samples.push(point(samples.length, metres));
    const splits = kmSplits(samples);
    expect(splits).toHaveLength(count);
    expect(splits[9]).toEqual({ index: 10, distanceM: 1000, timeS: 200, paceSPerKm: 200, avgHr: null, elevGainM: 0 });
    if (partialM !== null) {
      expect(splits[10]).toMatchObject({ index: 11, distanceM: partialM, timeS: partialM / 5, paceSPerKm: 200 });
    }
  });

  it('gives no split to a trace of one sample, of none, or to a run under 200 m', () => {
    expect(kmSplits([point(0, 500)])).toEqual([]);
    expect(kmSplits([])).toEqual([]);
    expect(kmSplits(runOfMetres(150))).toEqual([]);
  });

  it.each([
    ['a pause of exactly 10 s counts in full', 10, 40],
    ['a pause of 11 s counts nothing, not even in part', 11, 30],
  ])('%s', (_name, pauseS, movingS) => {
    const samples = [
      point(0, 0, { hr: 200 }),
      point(10, 250, { hr: 150 }),
      point(20, 500, { hr: 151 }),
      point(20 + pauseS, 750),
      point(30 + pauseS, 1000, { hr: 152 }),
    ];
    // The first sample's heart rate is not part of any split.
    expect(kmSplits(samples)[0]).toMatchObject({ timeS: movingS, paceSPerKm: movingS, avgHr: 151 });
  });

  it('counts elevation gain with 2 m of hysteresis and ignores the first sample’s altitude', () => {
    const altitudes = [50, 100, 103, 101, 102.9, 104];
    const samples = altitudes.map((altitudeM, i) => point(i, i * 200, { altitudeM }));
    expect(kmSplits(samples)[0].elevGainM).toBe(6);
  });

  it('keeps the altitude reference across splits and takes a rise of exactly 2 m', () => {
    const samples = [point(0, 0), point(1, 500, { altitudeM: 10.1 }), point(2, 1000, { altitudeM: 11.1 }), point(3, 1500, { altitudeM: 12.1 }), point(4, 2000)];
    expect(kmSplits(samples).map((split) => split.elevGainM)).toEqual([0, 2]);
  });

  it('gives a steady run sampled every 10 s its own pace in every split, the time past a boundary to the next', () => {
    // 4:33/km, a sample every 10 s: no sample falls on a kilometre boundary.
    const samples = Array.from({ length: 150 }, (_, i) => point(i * 10, (i * 10 * 1000) / 273));
    const splits = kmSplits(samples);
    expect(splits.map((split) => [split.distanceM, split.timeS])).toEqual([[1000, 273], [1000, 273], [1000, 273], [1000, 273], [1000, 273], [458, 125]]);
    for (const split of splits) expect(split.paceSPerKm).toBeCloseTo(273, 9);
  });

  it('closes at most one split per sample: a jump over two boundaries keeps the time past the first for the next split', () => {
    const splits = kmSplits([point(0, 0), point(5, 2100), point(5 + 20, 2150)]);
    expect(splits.map(({ distanceM, timeS }) => ({ distanceM, timeS }))).toEqual([
      { distanceM: 1000, timeS: 2 },
      { distanceM: 1000, timeS: 3 },
    ]);
    expect(splits.map((split) => split.paceSPerKm)).toEqual([(5 * 1000) / 2100, (5 * 1100) / 2100]);
  });
});

describe('paceTrace', () => {
  it('emits a point every 10 s and the last sample, each paced over the 30 s behind it', () => {
    const points = paceTrace(runOf([{ seconds: 95, paceS: 200, hr: 150 }]));
    expect(points.map((p) => p.t)).toEqual([0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95]);
    expect(points[0]).toEqual({ km: 0, t: 0, pace: null, hr: null });
    expect(points[1].pace).toBeCloseTo(200, 9);
    expect(points[10]).toMatchObject({ t: 95, hr: 150 });
    expect(points[10].km).toBeCloseTo(0.475, 9);
  });

  it('takes the window of 30 s, not the whole run: a change of pace shows within half a minute', () => {
    const points = paceTrace(runOf([{ seconds: 60, paceS: 300 }, { seconds: 40, paceS: 240 }]));
    expect(points.find((p) => p.t === 100)?.pace).toBeCloseTo(240, 9);
  });

  it.each([
    [720, 720],
    [721, null],
  ])('a window pace of %i s/km is %s (slower than 12:00/km is a stop)', (paceS, expected) => {
    const points = paceTrace(runOf([{ seconds: 40, paceS }]));
    const pace = points.find((p) => p.t === 40)?.pace ?? null;
    expect(pace === null ? null : Math.round(pace)).toBe(expected);
  });

  it('has no pace for a window under 10 s or without distance', () => {
    const points = paceTrace([point(0, 0), point(9, 30), point(30, 30), point(40, 30)], 9);
    expect(points.map((p) => p.pace)).toEqual([null, null, null, null]);
  });
});
