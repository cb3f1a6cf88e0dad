import { describe, expect, it } from 'vitest';
import { other, run } from '../../../engine/checks/sessionFixtures';
import { emptyClassMinutes, emptyIntensityMix } from '../../../engine/model/intensity';
import type { WeekFocus } from '../../../engine/intensityClasses/weekFocus';
import type { Session } from '../../../engine/types';
import { addDays } from '../../../engine/dates/dates';
import { dayMinutesLayout, dayShownMinutes, mainSessionOf, weekKmLayout } from './overviewGeometry';
import { clockMinutes } from '../texts/weekTexts';
import { formatClassMinutes } from './weekPlace';
import type { StripWeek, WeekPlace } from './weekPlace';

const stripWeek = (i: number, fields: Partial<StripWeek>): StripWeek => ({
  weekStart: addDays('2026-02-02', i * 7),
  runKm: 0,
  mix: { ...emptyIntensityMix },
  past: true,
  blockName: null,
  blockKind: null,
  raceName: null,
  ...fields,
});

const placeOf = (strip: StripWeek[]): WeekPlace => ({ block: null, index: null, cutback: false, purpose: null, nextRace: null, strip });

describe('weekKmLayout', () => {
  it('splits a bar by its mix with a 1 px gap under the top part, and draws a bar without minutes plain', () => {
    const strip = [
      stripWeek(0, { runKm: 40, mix: { easy: 300, moderate: 0, hard: 100, unknown: 0 } }),
      stripWeek(1, { runKm: 20 }),
      stripWeek(2, { runKm: 0 }),
    ];
    const { bars, bottom } = weekKmLayout(placeOf(strip), strip[1].weekStart, 308);
    expect(bars[0].slotWidth).toBe(100);
    expect(bars[0].width).toBe(22);
    expect(bars[0].top).toBe(bottom - 92);
    const [easy, hard] = bars[0].segments;
    expect([easy.key, easy.height, easy.y]).toEqual(['easy', 68, bottom - 68]);
    expect([hard.key, hard.height, hard.y]).toEqual(['hard', 23, bottom - 92]);
    expect(bars[1]).toMatchObject({ current: true, segments: [], top: bottom - 46 });
  });

  it('names each run of one block under its weeks, shortened to its room', () => {
    const strip = [0, 1, 2, 3].map((i) => stripWeek(i, { blockName: i < 3 ? 'Aerobic base' : 'Threshold block (spring)' }));
    const { blockRuns } = weekKmLayout(placeOf(strip), strip[0].weekStart, 8 + 4 * 40);
    expect(blockRuns.map(({ name, x1, x2, label }) => [name, x1, x2, label])).toEqual([
      ['Aerobic base', 6, 122, 'Aerobic base'],
      ['Threshold block (spring)', 126, 162, 'Thre…'],
    ]);
  });
});

describe('dayMinutesLayout', () => {
  const focusWith = (race: number, training: number): WeekFocus => ({
    days: Array.from({ length: 7 }, (_, i) => ({
      date: addDays('2026-03-02', i),
      minutes: { ...emptyClassMinutes, endurance: i === 0 ? training : 0, race: i === 6 ? race : 0 },
      sessions: [],
    })),
    total: { ...emptyClassMinutes },
    trainingRunMin: training,
    easyShare: 1,
    main: null,
  });

  it('draws a long race as a dashed box capped at the room above its bar', () => {
    const { bars } = dayMinutesLayout(focusWith(240, 60), 428);
    expect(bars[0].width).toBe(44);
    const race = bars[6].race!;
    expect(race.dashed).toBe(true);
    expect(race.y).toBe(16);
    expect(race.height).toBe(92);
    expect(bars[0].segments[0].height).toBeCloseTo((60 / 69) * 92 - 1);
  });

  // 311 px is the chart's width in a window of 1280 px, where the bar alone is 33 px and "3 h 00" is 36.
  it.each([
    { case: 'a 3 h race in a 1280 px window', width: 311, durationS: 10_800, boxWidth: 40 },
    { case: 'a 3 h race where its column is narrower than the labels', width: 220, durationS: 10_800, boxWidth: 28.29 },
    { case: 'a short race under a wide bar', width: 428, durationS: 1_500, boxWidth: 44 },
  ])('draws $case as wide as its labels, centred in its column and within it', ({ width, durationS, boxWidth }) => {
    const focus = focusWith(durationS / 60, 60);
    focus.days[6].sessions = [run(6, 'race', 42.195, { durationS })];
    const bar = dayMinutesLayout(focus, width).bars[6];
    const race = bar.race!;
    expect(race.width).toBeCloseTo(boxWidth, 2);
    expect(race.x + race.width / 2).toBeCloseTo(bar.columnLeft + bar.columnWidth / 2);
    expect(race.x).toBeGreaterThanOrEqual(bar.columnLeft);
  });

  it('draws a short race solid at its share of the scale', () => {
    const race = dayMinutesLayout(focusWith(30, 60), 428).bars[6].race!;
    expect(race.dashed).toBe(false);
    expect(race.height).toBeCloseTo((30 / 69) * 92);
  });
});

describe('mainSessionOf', () => {
  it('takes the longest non-commute session, the earlier on a tie, else the first', () => {
    const commute = other(0, 'ride', 'commute', { id: 'c', durationS: 9000 });
    const easy = run(0, 'easy', 10, { id: 'e' });
    const tie = run(0, 'strides', 10, { id: 't' });
    expect(mainSessionOf([commute, easy, tie])?.id).toBe('e');
    expect(mainSessionOf([commute])?.id).toBe('c');
    expect(mainSessionOf([])).toBeNull();
  });
});

describe('dayShownMinutes', () => {
  const dayOf = (sessions: Session[], endurance: number) => ({ date: '2026-03-02', minutes: { ...emptyClassMinutes, endurance }, sessions });

  it('writes a session as its card does, though its step minutes sit a fraction under', () => {
    // A workout of 3989.6 s is stored as 3990 s: 66.493 step minutes, 66.5 minutes on the card.
    const long = run(0, 'long', 13, { durationS: 3990 });
    const shown = dayShownMinutes(dayOf([long], 3989.6 / 60));
    expect(formatClassMinutes(shown.training)).toBe('1 h 07');
    expect(clockMinutes(long.durationS)).toBe('1:07');
  });

  it('adds the sessions once rounded, race apart, rides and gym left out', () => {
    const sessions = [
      run(0, 'easy', 5, { durationS: 1_530 }),
      run(0, 'strides', 5, { durationS: 1_530 }),
      run(0, 'race', 10, { durationS: 2_410 }),
      other(0, 'ride', 'commute', { durationS: 1_800 }),
      other(0, 'gym', 'gym', { durationS: 2_700 }),
    ];
    expect(dayShownMinutes(dayOf(sessions, 51))).toEqual({ training: 52, race: 40 });
  });
});
