import { describe, expect, it } from 'vitest';
import { makePlan, makeRace } from '../../engine/plan/fixtures';
import type { RaceGoal } from '../../engine/types';
import { type GoalFields, goalDateProblem, goalDistanceOf, goalStepWrites, goalTargetProblem, initialGoalFields, upcomingRunRaces } from './goalStep';

const today = '2026-03-04';
const fixedId = (prefix: string) => `${prefix}-new`;
const goalOf = (fields: Partial<RaceGoal>): RaceGoal => ({
  kind: 'race', id: 'g1', label: 'Sub 3:30', raceId: 'r1', targetTimeS: 12_600, ...fields,
});
const fields = (changed: Partial<GoalFields>): GoalFields => ({
  raceId: null, name: 'Spring Half', date: '2026-05-10', distance: 'half', distanceChanged: false, target: '', ...changed,
});

describe('goal distance of a race', () => {
  it.each([
    [42_195, 'marathon'],
    [42_000, 'marathon'],
    [41_999, 'half'],
    [21_097.5, 'half'],
    [15_000, '10k'],
    [10_000, '10k'],
    [8_000, '5k'],
    [0, '5k'],
  ])('%d m → %s', (metres, distance) => {
    expect(goalDistanceOf(metres)).toBe(distance);
  });
});

describe('where the goal fields start', () => {
  const plan = makePlan({
    races: [
      makeRace({ id: 'past', date: '2026-03-01' }),
      makeRace({ id: 'ride', lane: 'ride', date: '2026-04-01' }),
      makeRace({ id: 'nodist', distanceM: null, date: '2026-04-02' }),
      makeRace({ id: 'b', priority: 'B', name: 'Tune-up 10K', distanceM: 10_000, date: '2026-04-12' }),
      makeRace({ id: 'a2', name: 'Autumn Marathon', date: '2026-10-04' }),
      makeRace({ id: 'a1', name: 'Spring Half', distanceM: 21_097.5, date: '2026-05-10' }),
    ],
    goals: [goalOf({ raceId: 'a1', targetTimeS: 5_940 })],
  });

  it('lists the run races of today or later with a distance, soonest first', () => {
    expect(upcomingRunRaces(plan, today).map((race) => race.id)).toEqual(['b', 'a1', 'a2']);
  });

  it('starts from the first upcoming A race and its goal time', () => {
    expect(initialGoalFields(plan, today)).toEqual({
      raceId: 'a1', name: 'Spring Half', date: '2026-05-10', distance: 'half', distanceChanged: false, target: '1:39:00',
    });
  });

  it('starts empty with a marathon without an upcoming A race', () => {
    expect(initialGoalFields(makePlan({ races: [makeRace({ priority: 'B' })] }), today)).toMatchObject({
      raceId: null, name: '', date: '', distance: 'marathon', target: '',
    });
  });
});

describe('what the goal step writes', () => {
  it('writes nothing without a race day, even without a name', () => {
    expect(goalStepWrites(makePlan(), fields({ name: '', date: '', raceId: 'r1' }))).toEqual({
      ok: true, writes: { raceId: 'r1', race: null, goal: null },
    });
  });

  it.each([
    ['a blank name', { name: '  ' }, 'Give the race a name, or clear the date to skip.'],
    ['a target that does not read', { target: '3h30' }, 'Target time must look like 1:45:00 or 3:30:00.'],
    ['a target of nothing', { target: '0:00' }, "Spring Half in 0:00 isn't a plausible result."],
    ['a half marathon target in one minute', { target: '1:00' }, "Spring Half in 1:00 isn't a plausible result."],
  ])('refuses %s', (_case, changed, error) => {
    expect(goalStepWrites(makePlan(), fields(changed))).toEqual({ ok: false, error });
  });

  it('makes a new A race of the chosen distance, and a goal labelled with the target', () => {
    const result = goalStepWrites(makePlan(), fields({ name: ' Spring Half ', target: '1:45:00' }), fixedId);
    expect(result).toEqual({
      ok: true,
      writes: {
        raceId: 'r-new',
        race: { id: 'r-new', name: 'Spring Half', date: '2026-05-10', lane: 'run', distanceM: 21_097.5, priority: 'A' },
        goal: { id: 'g-r-new', kind: 'race', label: '1:45:00 at Spring Half', raceId: 'r-new', targetTimeS: 6_300 },
      },
    });
  });

  it('reads "3:30" as three and a half minutes, which no half marathon takes', () => {
    expect(goalStepWrites(makePlan(), fields({ target: '3:30' }), fixedId)).toEqual({
      ok: false,
      error: "Spring Half in 3:30 isn't a plausible result.",
    });
  });

  it('keeps a chosen race\'s own distance and fields, and makes it an A race', () => {
    const stored = makeRace({ id: 'r1', name: 'Trail 15', distanceM: 15_000, priority: 'B', tentative: true });
    const plan = makePlan({ races: [stored] });
    const result = goalStepWrites(plan, fields({ raceId: 'r1', name: 'Trail 15', date: stored.date, distance: '10k' }));
    expect(result.ok && result.writes.race).toEqual({ ...stored, priority: 'A' });
  });

  it('gives a chosen race the goal distance once the distance field was changed', () => {
    const plan = makePlan({ races: [makeRace({ id: 'r1', distanceM: 15_000 })] });
    const result = goalStepWrites(plan, fields({ raceId: 'r1', distance: 'half', distanceChanged: true }));
    expect(result.ok && result.writes.race?.distanceM).toBe(21_097.5);
  });

  it('saves nothing for an unchanged race and goal; a new target keeps the goal\'s id and label', () => {
    const race = makeRace({ id: 'r1' });
    const plan = makePlan({ races: [race], goals: [goalOf({})] });
    const same = fields({ raceId: 'r1', name: race.name, date: race.date, distance: 'marathon', target: '3:30:00' });
    expect(goalStepWrites(plan, same)).toEqual({ ok: true, writes: { raceId: 'r1', race: null, goal: null } });
    const faster = goalStepWrites(plan, { ...same, target: '3:25:00' });
    expect(faster.ok && faster.writes.goal).toEqual(goalOf({ targetTimeS: 12_300 }));
  });
});

// Said at the field as it is typed, before Next.
describe('the target time field', () => {
  it.each([
    [{ target: '' }, null],
    [{ target: '3h30' }, 'Target time must look like 1:45:00 or 3:30:00.'],
    [{ target: '1:00' }, "Spring Half in 1:00 isn't a plausible result."],
    [{ target: '1:00', name: ' ' }, "Half marathon in 1:00 isn't a plausible result."],
    [{ target: '1:45:00' }, null],
  ])('answers %o with %j', (changed, problem) => {
    expect(goalTargetProblem(makePlan(), fields(changed))).toBe(problem);
  });

  it("judges a chosen race's target over its own distance", () => {
    const plan = makePlan({ races: [makeRace({ id: 'r1', name: 'Trail 15', distanceM: 15_000 })] });
    expect(goalTargetProblem(plan, fields({ raceId: 'r1', name: 'Trail 15', distance: '10k', target: '30:00' }))).toBe(
      "Trail 15 in 30:00 isn't a plausible result.",
    );
  });
});

describe('the race day of the goal step', () => {
  const invalid = 'Race day: type a real day as dd/mm/yyyy, or clear it to skip.';
  const past = 'The race day is in the past: pick a day from today on, or clear it to skip.';
  const late = 'A plan for this race would run past 31 Dec 2099, the last day Paceloom keeps: pick an earlier race day, or clear it to skip.';
  it.each([
    [{ date: '', dateEntry: 'empty' }, null],
    [{ date: '', dateEntry: 'invalid' }, invalid],
    [{ date: '', dateEntry: 'unfinished' }, invalid],
    [{ date: '2026-03-03', dateEntry: 'date' }, past],
    [{ date: '2026-03-03' }, past],
    [{ date: today, dateEntry: 'date' }, null],
    [{ date: '2099-12-24', dateEntry: 'date' }, null],
    [{ date: '2099-12-31', dateEntry: 'date' }, late],
    [{ date: '2099-12-28', dateEntry: 'date' }, late],
  ] as const)('%o gives %j', (changed, problem) => {
    expect(goalDateProblem(fields(changed), today)).toBe(problem);
  });
});
