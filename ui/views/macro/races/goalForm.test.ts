import { describe, expect, it } from 'vitest';
import { makePlan, makeRace } from '../../../engine/plan/fixtures';
import type { Goal, Plan } from '../../../engine/types';
import {
  goalDistanceChoice,
  goalFormDerived,
  goalFormState,
  type GoalFormState,
  goalFromForm,
  targetPlaceholder,
  validateGoalForm,
  vdotNote,
  withGoalDistanceChoice,
} from './goalForm';
import { goalDescription } from './goalTexts';

const spring = makeRace({ id: 'r1', name: 'Spring Marathon', date: '2027-04-11' });
const autumn = makeRace({ id: 'r2', name: 'Autumn 10K', date: '2027-10-03', distanceM: 10_000 });
const tour = makeRace({ id: 'r3', name: 'Alpine Tour', date: '2027-07-04', lane: 'ride', distanceM: 100_000 });
const plan = makePlan({ races: [autumn, spring, tour] });
const noRaces = makePlan();

const raceGoal: Goal = { kind: 'race', id: 'g1', label: 'Sub-3 in spring', raceId: 'r1', targetTimeS: 10_800 };
const longTerm: Goal = { kind: 'longTerm', id: 'g2', label: 'Fast half', distanceM: 21_097.5, targetTimeS: 5_400, byDate: '2028-06-01' };
const longCustom: Goal = { kind: 'longTerm', id: 'g3', label: '30 km', distanceM: 30_000, targetTimeS: 8_400, byDate: '2028-03-01' };
const consistency: Goal = { kind: 'consistency', id: 'g4', label: 'Keep going', lane: 'ride', minWeeklyKm: 120 };

const form = (fields: Partial<GoalFormState>, on: Plan = plan): GoalFormState => ({ ...goalFormState(null, on), ...fields });
const longTermForm = (fields: Partial<GoalFormState>) =>
  form({ kind: 'longTerm', label: 'Marathon PB', distanceKm: '42.195', byDate: '2028-10-01', ...fields });

describe('goal form start values', () => {
  it.each<[string, Goal | null, Plan, Partial<GoalFormState>]>([
    ['a new goal without races', null, noRaces, { kind: 'race', label: '', raceId: '', targetTime: '', minKm: '40', lane: 'run' }],
    ['a new goal, on the plan’s first race', null, plan, { kind: 'race', raceId: 'r2', distanceKm: '', customDistance: false }],
    ['a race goal', raceGoal, plan, { kind: 'race', label: 'Sub-3 in spring', raceId: 'r1', targetTime: '3:00:00' }],
    ['a long-term goal of a preset', longTerm, plan, { distanceKm: '21.0975', customDistance: false, byDate: '2028-06-01', targetTime: '1:30:00' }],
    ['a long-term goal of another distance', longCustom, plan, { distanceKm: '30', customDistance: true, raceId: 'r2' }],
    ['a consistency goal', consistency, plan, { lane: 'ride', minKm: '120', targetTime: '', distanceKm: '' }],
  ])('%s', (_name, goal, on, expected) => {
    expect(goalFormState(goal, on)).toMatchObject(expected);
  });
});

describe('goal distance choice', () => {
  it('reads a preset, no choice, or another distance', () => {
    expect(goalDistanceChoice(goalFormState(longTerm, plan))).toBe('21.0975');
    expect(goalDistanceChoice(goalFormState(longCustom, plan))).toBe('custom');
    expect(goalDistanceChoice(form({ kind: 'longTerm' }))).toBe('');
  });

  it('sets the km of a preset, and empties them for another distance or no choice', () => {
    const chosen = withGoalDistanceChoice(form({ kind: 'longTerm' }), '42.195');
    expect(chosen).toMatchObject({ distanceKm: '42.195', customDistance: false });
    expect(withGoalDistanceChoice(chosen, 'custom')).toMatchObject({ distanceKm: '', customDistance: true });
    expect(withGoalDistanceChoice({ ...chosen, distanceKm: '30', customDistance: true }, '')).toMatchObject({
      distanceKm: '',
      customDistance: false,
    });
  });
});

describe('goal form messages', () => {
  it.each<[string, GoalFormState, Plan, string[]]>([
    ['a new race goal without races, once labelled', form({ label: 'Sub-3' }, noRaces), noRaces, [
      'Target time must look like 3:00:00 or 19:08.',
      'Pick a race (add one first).',
    ]],
    ['an empty long-term goal', form({ kind: 'longTerm' }), plan, [
      'Label is required.',
      'Target time must look like 3:00:00 or 19:08.',
      'Pick the distance.',
      "Pick a 'by' date.",
    ]],
    ...['0', '', '1e9', '1000000000', '1001'].map((minKm): [string, GoalFormState, Plan, string[]] => [
      `a consistency goal of ${JSON.stringify(minKm)} km, with its bound's one message`,
      form({ kind: 'consistency', label: 'Habit', minKm }),
      plan,
      ['Minimum km must be a number from 0.1 to 1000.'],
    ]),
    ...['0', '0.05', 'abc', '1001'].map((distanceKm): [string, GoalFormState, Plan, string[]] => [
      `a long-term goal of ${JSON.stringify(distanceKm)} km, with its bound's one message`,
      longTermForm({ customDistance: true, distanceKm, targetTime: '2:30:00' }),
      plan,
      ['Distance (km) must be a number from 0.1 to 1000.'],
    ]),
    ['a consistency goal at the bound', form({ kind: 'consistency', label: 'Habit', minKm: '1000' }), plan, []],
    ['a consistency goal ignores the target', form({ kind: 'consistency', label: 'Habit', targetTime: 'soon' }), plan, []],
    ['a race goal of 39:00 for the 10K', form({ label: 'Sub-39', targetTime: '39:00' }), plan, []],
    ['a long-term goal of another distance left empty', longTermForm({ customDistance: true, distanceKm: '', targetTime: '2:30:00' }), plan, [
      'Pick the distance.',
    ]],
    ['a long-term goal by a half-typed date', longTermForm({ targetTime: '3:00:00', byDate: '2028-1-01' }), plan, ["Pick a 'by' date."]],
    ['a race goal of nothing', form({ label: 'Sub-3', raceId: 'r1', targetTime: '0:00' }), plan, ["Spring Marathon in 0:00 isn't a plausible result."]],
    ['a long-term goal of one second', longTermForm({ targetTime: '0:01' }), plan, ["42.2 km in 0:01 isn't a plausible result."]],
    ['a ride race goal of nothing', form({ label: 'Tour', raceId: 'r3', targetTime: '0:00' }), plan, ["Alpine Tour in 0:00 isn't a plausible result."]],
  ])('%s', (_name, typed, on, messages) => {
    expect(validateGoalForm(typed, on)).toEqual(messages);
  });

  it('names an implausible VDOT between the distance and the by-date messages', () => {
    expect(validateGoalForm(longTermForm({ targetTime: ' 1:50:00 ', byDate: '' }), plan)).toEqual([
      "1:50:00 over 42.2 km would need a VDOT of 95 (most runners are between 30 and 70): check the time or the distance.",
      "Pick a 'by' date.",
    ]);
  });

  it('leaves a ride race’s time unchecked and without a running VDOT', () => {
    const ride = form({ label: 'Tour', raceId: 'r3', targetTime: '3:00:00' });
    expect(validateGoalForm(ride, plan)).toEqual([]);
    expect(goalFormDerived(ride, plan)).toEqual({ target: 10_800, distanceM: null, vdot: null });
  });

  it('passes a marathon in 2:00:00 (VDOT about 86.0) and describes it', () => {
    const typed = longTermForm({ targetTime: '2:00:00' });
    expect(validateGoalForm(typed, plan)).toEqual([]);
    expect(vdotNote(goalFormDerived(typed, plan).vdot)).toBe('VDOT 86.0 · about 2:00:00 for a marathon on speed alone');
    expect(vdotNote(goalFormDerived(longTermForm({ targetTime: '1:50:00' }), plan).vdot)).toBeNull();
  });

  it('implies a VDOT only from a time and a distance above 0', () => {
    expect(goalFormDerived(longTermForm({ targetTime: '0:00' }), plan).vdot).toBeNull();
    expect(goalFormDerived(longTermForm({ distanceKm: '', targetTime: '3:00:00' }), plan).vdot).toBeNull();
    expect(goalFormDerived(form({ targetTime: '3:00:00', raceId: 'r9' }), plan)).toEqual({ target: 10_800, distanceM: null, vdot: null });
    expect(goalFormDerived(form({ label: 'Race goal', raceId: 'r1', targetTime: '3:00:00' }), plan).vdot).toBeCloseTo(53.5, 1);
  });
});

describe('goal records', () => {
  it('builds each kind with its own members, trimmed, in the store’s key order', () => {
    expect(JSON.stringify(goalFromForm(form({ label: ' Sub-39 ', targetTime: '39:00' }), 'g-1'))).toBe(
      JSON.stringify({ kind: 'race', id: 'g-1', label: 'Sub-39', raceId: 'r2', targetTimeS: 2_340 }),
    );
    expect(JSON.stringify(goalFromForm(longTermForm({ customDistance: true, distanceKm: '15.3', targetTime: '1:05:00' }), 'g-2'))).toBe(
      JSON.stringify({ kind: 'longTerm', id: 'g-2', label: 'Marathon PB', distanceM: 15_300, targetTimeS: 3_900, byDate: '2028-10-01' }),
    );
    expect(goalFromForm(form({ kind: 'consistency', label: 'Habit', lane: 'ride', minKm: '75.5' }), 'g-3')).toEqual({
      kind: 'consistency',
      id: 'g-3',
      label: 'Habit',
      lane: 'ride',
      minWeeklyKm: 75.5,
    });
  });

  it.each([raceGoal, longTerm, longCustom, consistency])('gives back the stored goal $id unchanged', (goal) => {
    expect(JSON.stringify(goalFromForm(goalFormState(goal, plan), goal.id))).toBe(JSON.stringify(goal));
  });

  it('offers a 10K-style placeholder only for known distances under 20 km', () => {
    expect([10_000, 19_999, 20_000, 42_195, 0, null, Number.NaN].map(targetPlaceholder)).toEqual([
      '39:00',
      '39:00',
      '3:00:00',
      '3:00:00',
      '3:00:00',
      '3:00:00',
      '3:00:00',
    ]);
  });
});

describe('goal descriptions', () => {
  it.each<[string, Goal, string]>([
    ['a race goal', raceGoal, '3:00:00 at Spring Marathon'],
    ['a race goal of a deleted race', { ...raceGoal, raceId: 'gone' }, '3:00:00 at (deleted race)'],
    ['a long-term goal', longTerm, '1:30:00 over 21.1 km by 1 Jun 2028'],
    ['a long-term goal of whole km', longCustom, '2:20:00 over 30 km by 1 Mar 2028'],
    [
      'a long-term goal too fast for its distance',
      { ...longTerm, distanceM: 42_195, targetTimeS: 6_600 },
      "1:50:00 over 42.2 km by 1 Jun 2028 · ⚠ time and distance don't match: edit to fix",
    ],
    ['a running habit', { ...consistency, lane: 'run', minWeeklyKm: 40 }, '≥ 40 km/week running, outside recovery and taper'],
    ['a cycling habit', consistency, '≥ 120 km/week cycling, outside recovery and taper'],
  ])('%s', (_name, goal, text) => {
    expect(goalDescription(goal, plan)).toBe(text);
  });
});
