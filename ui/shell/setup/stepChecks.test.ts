import { describe, expect, it } from 'vitest';
import type { GoalDistance } from '../../engine/types';
import { makePlan } from '../../engine/plan/fixtures';
import { fitnessStepWrites, initialFitnessFields, resultPreview, resultRefusal } from './fitnessStep';
import { commuteRefusedText, initialMaxHrText, routineStepWrites } from './routineStep';

describe('the fitness step', () => {
  it('starts with the estimate when a reference result is stored, else with a result of today', () => {
    expect(initialFitnessFields({ ref_time_s: '1148' }, '2026-03-04').mode).toBe('estimate');
    expect(initialFitnessFields({ ref_time_s: '' }, '2026-03-04')).toEqual({
      mode: 'result', distance: '5k', time: '', date: '2026-03-04',
    });
  });

  it.each([
    ['5k', '20:00', 'VDOT 49.8 · about 3:11:17 for a marathon on speed alone.'],
    ['marathon', '3:00:00', 'VDOT 53.5 · about 3:00:00 for a marathon on speed alone.'],
    ['5k', '0:00', null],
    ['5k', '24.30', null],
  ] as const)('previews %s in %s as %s', (distance, time, line) => {
    expect(resultPreview(distance, time)).toBe(line);
  });

  it('writes distance, time and date in that order, nothing for the estimate', () => {
    expect(fitnessStepWrites({ mode: 'result', distance: 'half', time: ' 1:52:10 ', date: '2026-02-22' })).toEqual({
      ok: true,
      settings: [{ key: 'ref_distance', value: 'Half' }, { key: 'ref_time_s', value: '6730' }, { key: 'ref_date', value: '2026-02-22' }],
    });
    expect(fitnessStepWrites({ mode: 'estimate', distance: '5k', time: 'junk', date: '' })).toEqual({ ok: true, settings: [] });
  });

  it.each(['', '24.30', '19:60'])('refuses the result time "%s"', (time) => {
    expect(fitnessStepWrites({ mode: 'result', distance: '5k', time, date: '2026-03-04' })).toEqual({
      ok: false, error: 'Time must look like 24:30 or 1:52:10, or choose the starting estimate.',
    });
  });

  // Said at the field as it is typed, as a result out of bounds is; an empty field waits to be typed.
  it.each([
    ['24.30', 'Time must look like 24:30 or 1:52:10, or choose the starting estimate.'],
    ['22,30', 'Time must look like 24:30 or 1:52:10, or choose the starting estimate.'],
    ['', null],
    ['  ', null],
  ])('answers the time "%s" at its field with %j', (time, refusal) => {
    expect(resultRefusal('5k', time)).toBe(refusal);
  });

  it.each<[GoalDistance, string, string]>([
    ['5k', '0:00', "5K in 0:00 isn't a plausible result."],
    ['5k', '0:01', "5K in 0:01 isn't a plausible result."],
    ['5k', '19:08:00', "5K in 19:08:00 isn't a plausible result."],
    ['half', '20:00', "Half marathon in 20:00 isn't a plausible result."],
  ])('refuses a %s in %s with the store’s message and shows no VDOT', (distance, time, error) => {
    expect(fitnessStepWrites({ mode: 'result', distance, time, date: '2026-03-04' })).toEqual({ ok: false, error });
    expect(resultRefusal(distance, time)).toBe(error);
    expect(resultPreview(distance, time)).toBeNull();
  });
});

describe('the heart-rate and routine step', () => {
  it.each([
    [{ hr_max: '' }, 183, '183'],
    [{ hr_max: '' }, null, ''],
    [{ hr_max: '178' }, 183, '178'],
    [{}, 183, '183'],
    [{}, null, ''],
  ])('starts the maximum from %o and the measured %s as "%s"', (settings, measured, text) => {
    expect(initialMaxHrText(settings, measured)).toBe(text);
  });

  const plan = makePlan({ commute: { kmPerWeek: 40, exceptions: {} } });
  const refused = { ok: false, error: 'Max heart rate should be a whole number from 140 to 230, or empty.' };

  it.each([
    ['139', refused],
    ['231', refused],
    ['fast', refused],
    ['140', { ok: true, hrMax: '140', commuteKm: null }],
    [' 230 ', { ok: true, hrMax: '230', commuteKm: null }],
    ['', { ok: true, hrMax: '', commuteKm: null }],
  ])('max heart rate "%s" with none measured', (text, result) => {
    expect(routineStepWrites(plan, text, '40', null)).toEqual(result);
  });

  it.each([
    ['', '151'],
    ['  ', '151'],
    ['176', '176'],
  ])('max heart rate "%s" with 151 measured stores %j, never an empty maximum', (text, hrMax) => {
    expect(routineStepWrites(plan, text, '40', 151)).toEqual({ ok: true, hrMax, commuteKm: null });
  });

  it.each([
    ['25', 25],
    ['', 0],
    [' 12.5 ', 12.5],
    ['1000', 1000],
    ['40', null],
  ])('commute "%s" sets %s', (text, km) => {
    expect(routineStepWrites(plan, '', text, null)).toEqual({ ok: true, hrMax: '', commuteKm: km });
  });

  it.each(['lots', '8O', '-5', '1001', '99999999', '1e3'])('refuses the commute "%s" with its message, writing nothing', (text) => {
    expect(routineStepWrites(plan, '', text, null)).toEqual({ ok: false, error: commuteRefusedText });
  });

  it.each(['-5', '18O', 'abc'])('refuses the maximum heart rate "%s" before the commute', (text) => {
    expect(routineStepWrites(plan, text, '8O', null)).toEqual(refused);
  });
});
