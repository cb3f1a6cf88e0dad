import { describe, expect, it } from 'vitest';
import type { Session, WeekEdits, Workout } from '../types';
import { examplePlan, makeContext, row } from './weekFixtures';
import { generateWeek } from './weekGenerator';
import { addSession, deleteSession, editSession, moveSession, swapSessions, updateSession } from '../edits/weekEdits';
import { applySessionEdit, applyWeekEdits, emptyWeekEdits, sessionChoices, weekSessions } from './weekSessions';

const context = makeContext();
const monday = '2026-02-09';
const generated = generateWeek(examplePlan, monday, context);
const byId = (id: string) => generated.find((s) => s.id === `${monday}:${id}`) as Session;

const tenKmAtT: Workout = { steps: [{ kind: 'warmup', zone: 'E', distanceM: 2000 }, { kind: 'work', zone: 'T', distanceM: 6000 }, { kind: 'cooldown', zone: 'E', distanceM: 2000 }] };
const addedRun: Session = {
  id: 's-test0001',
  date: '2026-02-15',
  plannedDate: '2026-02-15',
  sport: 'run',
  type: 'recovery',
  title: 'Recovery run 5 km',
  km: 5,
  durationS: 1653,
  load: 21,
};

describe('weekSessions on a week edited in every way', () => {
  let edits: WeekEdits = emptyWeekEdits('2026-02-12');
  edits = moveSession(edits, byId('run:1:threshold'), '2026-02-09');
  edits = swapSessions(edits, byId('run:2:easy'), byId('run:4:easy'));
  edits = editSession(edits, byId('run:3:marathonPace'), { title: 'Tempo 6 km', workout: tenKmAtT });
  edits = deleteSession(edits, byId('run:5:strides'));
  edits = editSession(edits, byId('run:6:long'), { choice: { type: 'long', long: 'easy' } });
  edits = addSession(edits, addedRun);
  edits = deleteSession(edits, byId('ride:4:commute'));

  it('stores minimal entries', () => {
    expect(edits).toEqual({
      weekStart: '2026-02-09',
      sessions: {
        '2026-02-09:run:1:threshold': { date: '2026-02-09' },
        '2026-02-09:run:2:easy': { date: '2026-02-13' },
        '2026-02-09:run:4:easy': { date: '2026-02-11' },
        '2026-02-09:run:3:marathonPace': { title: 'Tempo 6 km', workout: tenKmAtT },
        '2026-02-09:run:5:strides': { deleted: true },
        '2026-02-09:run:6:long': { choice: { type: 'long', long: 'easy' } },
        '2026-02-09:ride:4:commute': { deleted: true },
      },
      added: [{ ...addedRun, added: true, edited: false }],
    });
  });

  it('lays them over the generated week', () => {
    const week = weekSessions(examplePlan, '2026-02-14', context, edits).filter((s) => s.sport !== 'gym');
    expect(week.map((s) => [...row(s), s.date, Boolean(s.edited), Boolean(s.added), Boolean(s.chosen)])).toEqual([
      ['2026-02-09:run:1:threshold', 'Threshold 2×10′ / 2′ @ T', 8.4, 2432, 49, '2026-02-09', false, false, false],
      ['2026-02-09:ride:0:commute', 'Commute 10 km', 10, 1500, 9, '2026-02-09', false, false, false],
      ['2026-02-09:ride:1:commute', 'Commute 10 km', 10, 1500, 9, '2026-02-10', false, false, false],
      ['2026-02-09:run:4:easy', 'Easy 5.5 km', 5.5, 1819, 23, '2026-02-11', false, false, false],
      ['2026-02-09:ride:2:commute', 'Commute 10 km', 10, 1500, 9, '2026-02-11', false, false, false],
      ['2026-02-09:run:3:marathonPace', 'Tempo 6 km', 10, 2840, 60, '2026-02-12', true, false, false],
      ['2026-02-09:ride:3:commute', 'Commute 10 km', 10, 1500, 9, '2026-02-12', false, false, false],
      ['2026-02-09:run:2:easy', 'Easy 9.5 km', 9.5, 3142, 39, '2026-02-13', false, false, false],
      ['2026-02-09:run:6:long', 'Long run 17.5 km', 17.5, 5787, 72, '2026-02-15', false, false, true],
      ['s-test0001', 'Recovery run 5 km', 5, 1653, 21, '2026-02-15', false, true, false],
    ]);
    const moved = week[0];
    expect(moved.plannedDate).toBe('2026-02-10');
  });

  it('collects the chosen alternatives for the generator', () => {
    expect(sessionChoices(edits)).toEqual({ '2026-02-09:run:6:long': { type: 'long', long: 'easy' } });
    expect(sessionChoices(undefined)).toEqual({});
  });
});

describe('applyWeekEdits', () => {
  const run = byId('run:2:easy');

  it('returns the week unchanged without edits', () => {
    expect(applyWeekEdits(generated, undefined, context)).toEqual(generated);
    expect(weekSessions(examplePlan, monday, context, emptyWeekEdits(monday))).toEqual(generated);
  });

  it.each([
    ['an empty entry', {}],
    ['an entry with only a choice', { choice: { type: 'easy' as const } }],
  ])('keeps a session with %s exactly as generated', (_, entry) => {
    const edits: WeekEdits = { weekStart: monday, sessions: { [run.id]: entry }, added: [] };
    expect(applyWeekEdits(generated, edits, context)).toEqual(generated);
  });

  it('removes an added session whose entry deletes it and edits one with another entry', () => {
    const added = { ...addedRun, added: true, edited: false };
    const deleted: WeekEdits = { weekStart: monday, sessions: { [added.id]: { deleted: true } }, added: [added] };
    expect(applyWeekEdits([], deleted, context)).toEqual([]);
    const moved: WeekEdits = { weekStart: monday, sessions: { [added.id]: { date: '2026-02-14', km: 6 } }, added: [added] };
    expect(applyWeekEdits([], moved, context)).toEqual([{ ...added, date: '2026-02-14', km: 6, edited: true }]);
  });
});

describe('applySessionEdit', () => {
  const run = byId('run:2:easy');

  it.each([
    ['a move keeps everything else, and is no edit', { date: '2026-02-14' }, { date: '2026-02-14', km: 9.5, durationS: 3142, load: 39, edited: false }],
    ['an empty title or date changes nothing', { title: '', date: '' }, { date: '2026-02-11', title: 'Easy 9.5 km', edited: false }],
    ['a moved session with a new title is edited', { date: '2026-02-14', title: 'Easy' }, { date: '2026-02-14', title: 'Easy', edited: true }],
    ['a workout brings its km, time and load', { workout: tenKmAtT }, { km: 10, durationS: 2840, load: 60 }],
    ['km and time win over the workout', { workout: tenKmAtT, km: 12, durationS: 3600 }, { km: 12, durationS: 3600, load: 60 }],
    ['time alone leaves a workout weighed by its steps', { durationS: 1200 }, { durationS: 1200, load: 39 }],
  ])('%s', (_, entry, expected) => {
    expect(applySessionEdit(run, entry, context)).toMatchObject({ edited: true, ...expected, plannedDate: '2026-02-11' });
  });

  it('reweighs a session without a workout from its time', () => {
    const { workout: _dropped, ...bare } = run;
    expect(applySessionEdit(bare, { durationS: 1200 }, context).load).toBe(15);
  });
});

describe('updateSession on an added session', () => {
  it('merges the patch without clean-up', () => {
    const edits = addSession(emptyWeekEdits(monday), addedRun);
    const updated = updateSession(edits, addedRun, { title: undefined, km: 6 });
    expect(Object.keys(updated.sessions[addedRun.id])).toEqual(['title', 'km']);
  });
});
