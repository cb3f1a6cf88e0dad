import { describe, expect, it } from 'vitest';
import { formatPaceRange, zonePace } from '../../../engine/paces/paces';
import { run, other } from '../../../engine/checks/sessionFixtures';
import type { WorkoutStep } from '../../../engine/types';
import { readNumberField, refusalOf } from '../../../engine/numbers/fieldBounds';
import { amountRefusals, canSave, editorPatch, editorStateOf, repeatCountRule, withKmFocused, withKmText, stepAmountRule, stepWithAmount, stepWithUnit, totalKmRefusedText, totalMinutesRefusedText, withWorkout } from './editorState';
import { describeStep, stepPaceMid } from './stepText';

const vdot = 50;

describe('describeStep', () => {
  const range = (zone: WorkoutStep['zone']) => formatPaceRange(zonePace(zone, vdot));
  it.each<[WorkoutStep, string]>([
    [{ kind: 'work', zone: 'I', durationS: 90 }, `1′30″ interval (${range('I')}/km)`],
    [{ kind: 'work', zone: 'T', durationS: 120 }, `2′ threshold (${range('T')}/km)`],
    [{ kind: 'work', zone: 'R', durationS: 45 }, `45″ repetition (${range('R')}/km)`],
    [{ kind: 'work', zone: 'hill', distanceM: 400 }, '400 m uphill, by effort'],
    [{ kind: 'work', zone: 'E', distanceM: 1500 }, `1.5 km easy (${range('E')}/km)`],
    [{ kind: 'work', zone: 'test', durationS: 1800 }, '30′ all-out'],
  ])('%o', (step, text) => {
    expect(describeStep(step, vdot)).toBe(text);
  });
});

describe('step amount and unit', () => {
  it('switches units keeping the step size at the middle pace', () => {
    const rep: WorkoutStep = { kind: 'work', zone: 'I', distanceM: 1000 };
    const mid = stepPaceMid(rep, vdot);
    expect(stepWithUnit(rep, 'min', vdot)).toEqual({ kind: 'work', zone: 'I', durationS: Math.round(mid / 60) * 60 });
    const easy: WorkoutStep = { kind: 'steady', zone: 'E', durationS: 720 };
    const metres = (720 / stepPaceMid(easy, vdot)) * 1000;
    expect(stepWithUnit(easy, 'km', vdot)).toEqual({ kind: 'steady', zone: 'E', distanceM: Math.round(metres / 100) * 100 });
    expect(stepWithUnit(easy, 'min', vdot)).toBe(easy);
  });

  it.each([
    ['1.25', 'km', { distanceM: 1250 }],
    ['0.2', 'km', { distanceM: 200 }],
    ['7.5', 'min', { durationS: 450 }],
  ] as const)('typed %s %s', (text, unit, measure) => {
    const reading = readNumberField(text, stepAmountRule(unit));
    expect(reading).toEqual({ ok: true, value: Number(text) });
    expect(stepWithAmount({ kind: 'work', zone: 'T', distanceM: 2000 }, Number(text), unit)).toEqual({ kind: 'work', zone: 'T', ...measure });
  });

  it.each([
    ['abc', 'km', 'Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.'],
    ['1,5', 'km', 'Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.'],
    ['-3', 'km', 'Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.'],
    ['0', 'km', 'Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.'],
    ['', 'km', 'Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.'],
    ['99999', 'km', 'Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.'],
    ['100', 'km', null],
    ['abc', 'min', 'Amount (min) must be a number from 0.1 to 600, with at most 2 decimals.'],
    ['601', 'min', 'Amount (min) must be a number from 0.1 to 600, with at most 2 decimals.'],
    ['600', 'min', null],
  ] as const)('refuses a typed amount of %j %s: %j', (text, unit, problem) => {
    expect(refusalOf(readNumberField(text, stepAmountRule(unit)))).toBe(problem);
  });

  it.each([
    ['1', 1],
    ['40', 40],
    ['99', 99],
    ['0', null],
    ['', null],
    ['abc', null],
    ['140', null],
    ['2.5', null],
  ])('repeat count %j reads as %s, never as another count', (text, count) => {
    const reading = readNumberField(text, repeatCountRule);
    expect(reading).toEqual(count === null ? { ok: false, message: 'Repeat count must be a whole number from 1 to 99.' } : { ok: true, value: count });
  });
});

describe('save and patch', () => {
  const km = (distanceM: number) => ({ kind: 'work' as const, zone: 'I' as const, distanceM });
  const intervals = run(1, 'intervals', 10, {
    title: 'Intervals 5×1000 m @ I',
    workout: { steps: [{ kind: 'repeat', times: 5, steps: [{ kind: 'work', zone: 'I', distanceM: 1000 }] }] },
  });

  it('enables Save only on a real change with a title and steps', () => {
    const state = editorStateOf(intervals);
    expect(canSave(state, intervals, vdot)).toBe(false);
    expect(canSave({ ...state, title: ' Intervals 5×1000 m @ I ' }, intervals, vdot)).toBe(false);
    expect(canSave({ ...state, title: 'Track' }, intervals, vdot)).toBe(true);
    expect(canSave({ ...state, title: '  ' }, intervals, vdot)).toBe(false);
    expect(canSave({ ...state, workout: { steps: [] } }, intervals, vdot)).toBe(false);
    expect(canSave({ ...state, workout: { steps: [{ kind: 'repeat', times: 3, steps: [] }] } }, intervals, vdot)).toBe(false);
  });

  it.each([
    ['99 × (100 km + 100 km)', { kind: 'repeat' as const, times: 99, steps: [km(100_000), km(100_000)] }, totalKmRefusedText, totalMinutesRefusedText],
    ['a marathon in steps', { kind: 'repeat' as const, times: 2, steps: [km(20_000), km(1_097)] }, null, null],
    ['25 easy hours', { kind: 'repeat' as const, times: 5, steps: [{ kind: 'steady' as const, zone: 'E' as const, durationS: 18_000 }] }, null, totalMinutesRefusedText],
  ])('holds the whole workout of %s to the bounds of a session', (_name, repeat, km, minutes) => {
    const state = { ...editorStateOf(intervals), workout: { steps: [repeat] } };
    expect(amountRefusals(state, intervals, vdot)).toEqual({ km, minutes });
    expect(canSave(state, intervals, vdot)).toBe(km === null && minutes === null);
  });

  it('renames a run after its changed workout unless the title was typed', () => {
    const changed = { steps: [{ kind: 'repeat' as const, times: 6, steps: [{ kind: 'work' as const, zone: 'I' as const, distanceM: 800 }] }] };
    expect(withWorkout(editorStateOf(intervals), changed, intervals, vdot).title).toBe('Intervals 6×800 m @ I');
    const typed = { ...editorStateOf(intervals), title: 'Track night', titleTyped: true };
    expect(withWorkout(typed, changed, intervals, vdot).title).toBe('Track night');
  });

  it('patches a session without a workout, gym km always 0', () => {
    const gym = other(2, 'gym', 'gym', { durationS: 3600 });
    const state = editorStateOf(gym);
    expect(canSave({ ...state, minutesText: '60' }, gym, vdot)).toBe(false);
    expect(editorPatch({ ...state, minutesText: '45', kmText: '12' }, gym)).toEqual({ title: 'Gym: strength', km: 0, durationS: 2700 });
    const easy = run(3, 'easy', 8);
    expect(editorPatch({ ...editorStateOf(easy), kmText: '0', minutesText: '50' }, easy)).toEqual({ title: 'Easy', km: 0, durationS: 3000 });
    expect(canSave({ ...editorStateOf(easy), kmText: 'x' }, easy, vdot)).toBe(false);
    expect(canSave({ ...editorStateOf(easy), kmText: '' }, easy, vdot)).toBe(false);
    expect(canSave({ ...editorStateOf(easy), minutesText: '' }, easy, vdot)).toBe(false);
  });

  it("names a ride or a commute after its typed km, key by key, unless its title was typed", () => {
    const ride = other(2, 'ride', 'ride', { km: 50, title: 'Ride 50 km' });
    const typed = (texts: string[], start = editorStateOf(ride)) => texts.reduce((state, text) => withKmText(state, text, ride), withKmFocused(start));
    expect(typed(['5', '', '3', '30']).title).toBe('Ride 30 km');
    // A refused text stands for the km from before this typing, not for its last accepted prefix.
    expect(typed(['7', '7,', '7,5']).title).toBe('Ride 50 km');
    expect(typed(['30', '30x']).title).toBe('Ride 50 km');
    expect(typed(['30x'], typed(['30'])).title).toBe('Ride 30 km');
    expect(typed(['30'], { ...editorStateOf(ride), title: 'Ride to Anna', titleTyped: true }).title).toBe('Ride to Anna');
    const commute = other(3, 'ride', 'commute', { km: 18, title: 'Commute 18 km' });
    expect(withKmText(editorStateOf(commute), '22.25', commute).title).toBe('Commute 22.25 km');
    const named = other(4, 'ride', 'ride', { km: 50, title: 'Club ride' });
    expect(withKmText(editorStateOf(named), '30', named).title).toBe('Club ride');
  });

  it('shows a stored km to the metre and keeps it when left as shown; refuses a finer typed km', () => {
    const commute = other(3, 'ride', 'commute', { km: 12.3456789, title: 'Commute 12.3456789 km' });
    const shown = editorStateOf(commute);
    expect(shown.kmText).toBe('12.346');
    expect(amountRefusals(shown, commute, vdot).km).toBeNull();
    expect(canSave({ ...shown, minutesText: '50' }, commute, vdot)).toBe(true);
    expect(editorPatch({ ...shown, minutesText: '50' }, commute).km).toBe(12.3456789);
    expect(editorPatch({ ...shown, kmText: '12.5' }, commute).km).toBe(12.5);
    expect(amountRefusals({ ...shown, kmText: '12.3456' }, commute, vdot).km).toBe('km must be a number from 0 to 1000, with at most 3 decimals.');
  });

  it('stores typed minutes as the field shows them again, and refuses finer ones', () => {
    const gym = other(2, 'gym', 'gym', { durationS: 3600 });
    const patched = editorPatch({ ...editorStateOf(gym), minutesText: '12.34' }, gym);
    expect(patched.durationS).toBe(740.4);
    expect(editorStateOf({ ...gym, durationS: patched.durationS ?? 0 }).minutesText).toBe('12.34');
    expect(amountRefusals({ ...editorStateOf(gym), minutesText: '12.345' }, gym, vdot).minutes).toBe(
      'Minutes must be a number from 0 to 1440, with at most 2 decimals.',
    );
  });
});
