import { describe, expect, it } from 'vitest';
import { trainingPaces } from '../paces/paces';
import { makeRace } from '../plan/fixtures';
import { currentFitness, fitnessPoints, racesWithResults, referenceResult, startingEstimate } from './fitness';
import type { FitnessTest } from '../types';

const test730: FitnessTest = { id: 't1', date: '2026-03-10', distanceM: 7380, durationS: 1800, avgHrLast20: 171 };
const race10k = makeRace({ id: 'r10', name: 'City 10K', date: '2026-04-19', distanceM: 10_000, resultTimeS: 2400 });
const reference = referenceResult({ ref_distance: '5K', ref_time_s: '1148', ref_date: '2026-01-15' });

describe('referenceResult', () => {
  it.each([
    ['no settings', {}],
    ['an empty time', { ref_time_s: '' }],
    ['a time of 0', { ref_time_s: '0' }],
    ['a negative time', { ref_time_s: '-300' }],
    ['a time that is no number', { ref_time_s: '19:08' }],
    ['a 5K of 19 hours, stored before results were bounded', { ref_distance: '5K', ref_time_s: '68880' }],
    ['a marathon in one second', { ref_distance: 'Marathon', ref_time_s: '1' }],
  ])('is the starting estimate with %s', (_, settings) => {
    expect(referenceResult(settings)).toEqual(startingEstimate);
  });

  it.each([
    [{ ref_distance: 'Half', ref_time_s: '5400', ref_date: '2026-02-01' }, { date: '2026-02-01', distanceM: 21_097.5, timeS: 5400, label: 'Half reference result' }],
    [{ ref_time_s: '1148' }, { date: '2000-01-01', distanceM: 5000, timeS: 1148, label: '5K reference result' }],
    [{ ref_distance: '15K', ref_time_s: '3600' }, { date: '2000-01-01', distanceM: 5000, timeS: 3600, label: '15K reference result' }],
  ])('reads %o', (settings, expected) => {
    expect(referenceResult(settings)).toEqual(expected);
  });
});

describe('fitness points and the fitness in force', () => {
  it('turns the reference, tests and race results into dated VDOTs', () => {
    const races = [race10k, makeRace({ id: 'ride', lane: 'ride', resultTimeS: 9000 }), makeRace({ id: 'future' })];
    const points = fitnessPoints([test730], reference, races).map((p) => ({ ...p, vdot: Math.round(p.vdot * 100) / 100 }));
    expect(points).toEqual([
      { date: '2026-01-15', vdot: 52.45, source: 'reference', label: '5K reference result' },
      { date: '2026-03-10', vdot: 50.03, source: 'test', label: '30′ test: 7.38 km', testId: 't1', lthr: 171 },
      { date: '2026-04-19', vdot: 51.94, source: 'race', label: 'City 10K: 40:00', raceId: 'r10' },
    ]);
  });

  it('writes a short race result with two-digit minutes and a test without heart rate with null', () => {
    const mile = makeRace({ id: 'm', name: 'Mile', distanceM: 1609, resultTimeS: 325 });
    const [, test, race] = fitnessPoints([{ ...test730, distanceM: 7000, avgHrLast20: undefined }], reference, [mile]);
    expect(test).toMatchObject({ label: '30′ test: 7.00 km', lthr: null });
    expect(race.label).toBe('Mile: 05:25');
  });

  it.each([
    ['before any result: the reference', '2026-03-09', 'reference'],
    ['a test is in force on its day', '2026-03-10', 'test'],
    ['a race dated tomorrow is not yet', '2026-04-18', 'test'],
    ['a race is in force on its day', '2026-04-19', 'race'],
  ])('%s', (_, today, source) => {
    expect(currentFitness([test730], reference, today, [race10k]).source).toBe(source);
  });

  it('on one date a race beats a test and a test beats the reference', () => {
    const sameDay = [{ ...test730, date: '2026-01-15' }];
    expect(currentFitness(sameDay, reference, '2026-01-15').source).toBe('test');
    expect(currentFitness(sameDay, reference, '2026-01-15', [{ ...race10k, date: '2026-01-15' }]).source).toBe('race');
  });

  it('falls back to the reference when even the reference lies ahead', () => {
    const later = referenceResult({ ref_time_s: '1148', ref_date: '2027-01-01' });
    expect(currentFitness([], later, '2026-06-01')).toMatchObject({ source: 'reference', date: '2027-01-01' });
  });

  it('gives the starting estimate its paces and marathon time', () => {
    const fitness = currentFitness([], referenceResult({}), '2026-11-04');
    expect(fitness.vdot).toBeCloseTo(38.31, 2);
    expect(Math.round(fitness.marathonS)).toBe(14_275);
    expect(fitness.paces).toEqual(trainingPaces(fitness.vdot));
  });

  it('counts only run races with a distance and a result', () => {
    const races = [race10k, makeRace({ id: 'a', distanceM: null, resultTimeS: 3000 }), makeRace({ id: 'b', resultTimeS: 0 })];
    expect(racesWithResults(races).map((r) => r.id)).toEqual(['r10']);
  });
});
