import { describe, expect, it } from 'vitest';
import { emptyIntensityMix } from '../../../engine/model/intensity';
import { makeBlock, makePlan, makeRace } from '../../../engine/plan/fixtures';
import { findCatalogueBlock } from '../../../engine/catalogue/blockCatalogue';
import { fitLabel, focusPhasePurposes, formatClassMinutes, weekPlace, weekPlaceLine } from './weekPlace';

const week = '2026-03-16';
const totals = (monday: string) => ({ runKm: monday === week ? 41.6 : 30, mix: { ...emptyIntensityMix, easy: 100 } });

describe('weekPlace strip', () => {
  it.each([
    ['no race ahead', [], 15, 8],
    ['a race this week', ['2026-03-21'], 9, 2],
    ['a race in 3 weeks', ['2026-04-08'], 11, 4],
    ['a race 20 weeks away', ['2026-08-02'], 15, 8],
    ['only a race already run', ['2026-03-01'], 15, 8],
  ])('%s', (_name, raceDates, length, after) => {
    const plan = makePlan({ races: raceDates.map((date, i) => makeRace({ id: `r${i}`, date })) });
    const place = weekPlace(plan, '2026-03-18', totals, '2026-03-17');
    expect(place.strip).toHaveLength(length);
    expect(place.strip[6].weekStart).toBe(week);
    expect(place.strip.length - 7).toBe(after);
    expect(place.strip[0].weekStart).toBe('2026-02-02');
  });

  it('fills each week from the totals, the plan and today', () => {
    const plan = makePlan({
      blocks: [makeBlock({ startWeek: '2026-03-09', weeks: 4, name: 'Build' })],
      races: [makeRace({ name: 'Spring 10K', date: '2026-04-25' }), makeRace({ id: 'ride', lane: 'ride', name: 'Gran fondo', date: '2026-03-29' })],
    });
    const place = weekPlace(plan, week, totals, '2026-03-23');
    const byMonday = new Map(place.strip.map((entry) => [entry.weekStart, entry]));
    expect(byMonday.get(week)).toMatchObject({ runKm: 42, past: true, blockName: 'Build', blockKind: 'build' });
    expect(byMonday.get('2026-03-23')).toMatchObject({ past: false, raceName: null });
    expect(byMonday.get('2026-04-20')).toMatchObject({ raceName: 'Spring 10K', blockName: null });
    expect(place.nextRace).toEqual({ name: 'Spring 10K', date: '2026-04-25', weeksTo: 5 });
  });
});

describe('weekPlace block and purpose', () => {
  const placeOf = (fields: Parameters<typeof makeBlock>[0]) =>
    weekPlace(makePlan({ blocks: [makeBlock({ startWeek: '2026-03-02', weeks: 6, ...fields })] }), week, totals);

  it.each([
    ['a focus block of kind base', { kind: 'base' as const, focus: { distance: '10k' as const, phase: 'hills' as const } }, focusPhasePurposes.hills],
    ['a focus build block', { kind: 'build' as const, focus: { distance: 'marathon' as const } }, focusPhasePurposes.specific],
    ['a focus maintenance block', { kind: 'maintenance' as const, focus: { distance: '10k' as const } }, findCatalogueBlock('run', 'maintenance')?.description],
    ['a threshold block without focus', { kind: 'threshold' as const }, findCatalogueBlock('run', 'threshold')?.description],
    ['a kind without a run catalogue entry', { kind: 'cycling' as const }, null],
  ])('%s', (_name, fields, purpose) => {
    expect(placeOf(fields).purpose).toBe(purpose);
  });

  it('finds the index and cutback', () => {
    const place = placeOf({ cutbackWeeks: [2] });
    expect(place).toMatchObject({ index: 2, cutback: true });
    expect(weekPlace(makePlan(), week, totals)).toMatchObject({ block: null, index: null, cutback: false, purpose: null });
  });
});

describe('weekPlaceLine', () => {
  const block = makeBlock({ name: 'Build', startWeek: '2026-03-02', weeks: 8, cutbackWeeks: [2] });
  it.each([
    ['no block, no race', makePlan(), 'No running block this week'],
    ['a block in a cutback week', makePlan({ blocks: [block] }), 'Build, week 3 of 8 · cutback week'],
    ['a race on Saturday', makePlan({ races: [makeRace({ name: 'Spring 10K', date: '2026-03-21' })] }), 'No running block this week · race on Saturday'],
    ['a race next week', makePlan({ races: [makeRace({ name: 'Spring 10K', date: '2026-03-25' })] }), 'No running block this week · 1 week to Spring 10K'],
    ['a race in two weeks', makePlan({ races: [makeRace({ name: 'Spring 10K', date: '2026-04-01' })] }), 'No running block this week · 2 weeks to Spring 10K'],
  ])('%s', (_name, plan, line) => {
    expect(weekPlaceLine(weekPlace(plan, week, totals))).toBe(line);
  });
});

describe('fitLabel', () => {
  it.each([
    ['Build', 40, 'Build'],
    ['Aerobic base', 80, 'Aerobic base'],
    ['Marathon build (spring)', 100, 'Marathon build'],
    ['Threshold!', 40, 'Thres…'],
    ['Threshold!', 20, null],
    ['Threshold!', 24.8, 'Thr…'],
  ])('%s in %d px', (text, width, label) => {
    expect(fitLabel(text, width)).toBe(label);
  });
});

describe('formatClassMinutes', () => {
  it.each([
    [45.4, '45′'],
    [59.6, '1 h 00'],
    [119.7, '2 h 00'],
    [125, '2 h 05'],
  ])('%d minutes', (minutes, text) => {
    expect(formatClassMinutes(minutes)).toBe(text);
  });
});
