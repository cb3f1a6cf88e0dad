import { describe, expect, it } from 'vitest';
import type { Session, WeekEdits } from '../types';
import {
  addSession,
  cloneWeekEdits,
  deleteSession,
  editSession,
  moveSession,
  restoreSession,
  swapSessions,
  updateSession,
} from './weekEdits';
import { emptyWeekEdits } from '../week/weekSessions';

function makeSession(fields: Partial<Session> = {}): Session {
  return { id: '2026-02-23:run:1:easy', date: '2026-02-24', plannedDate: '2026-02-24', sport: 'run', type: 'easy', title: 'Easy 8 km', km: 8, durationS: 2644, load: 33, ...fields };
}

const tuesday = makeSession();
const thursday = makeSession({ id: '2026-02-23:run:3:threshold', date: '2026-02-26', plannedDate: '2026-02-26', type: 'threshold' });
const added = makeSession({ id: 's-abc', date: '2026-02-28', plannedDate: '2026-02-28', added: true, edited: false });
const empty = emptyWeekEdits('2026-02-25');
const withAdded = addSession(empty, added);

describe('week edits of generated sessions', () => {
  it('stores a move and forgets it when the session goes back to its planned day', () => {
    const moved = moveSession(empty, tuesday, '2026-02-26');
    expect(moved.sessions).toEqual({ [tuesday.id]: { date: '2026-02-26' } });
    expect(moveSession(moved, { ...tuesday, date: '2026-02-26' }, '2026-02-24').sessions).toEqual({});
  });

  it('keeps a choice through a move, and restoring drops both', () => {
    const chosen = editSession(empty, tuesday, { choice: { type: 'strides' } });
    const moved = moveSession(chosen, tuesday, '2026-02-27');
    expect(moved.sessions[tuesday.id]).toEqual({ choice: { type: 'strides' }, date: '2026-02-27' });
    expect(restoreSession(moved, tuesday).sessions).toEqual({});
  });

  it('marks a deletion and restores it by dropping the entry', () => {
    const deleted = deleteSession(empty, tuesday);
    expect(deleted.sessions).toEqual({ [tuesday.id]: { deleted: true } });
    expect(restoreSession(deleted, tuesday)).toEqual(empty);
  });

  it.each([
    ['sessions on two days trade days', tuesday, thursday, { [tuesday.id]: { date: '2026-02-26' }, [thursday.id]: { date: '2026-02-24' } }],
    ['sessions on the same day both stay', tuesday, makeSession({ id: '2026-02-23:run:1:strides' }), {}],
  ])('swapping: %s', (_, a, b, expected) => {
    expect(swapSessions(empty, a, b).sessions).toEqual(expected);
  });

  it('removes keys set to undefined and entries left empty', () => {
    const titled = updateSession(empty, tuesday, { title: 'Shake-out', km: 6 });
    expect(updateSession(titled, tuesday, { title: undefined }).sessions).toEqual({ [tuesday.id]: { km: 6 } });
    expect(updateSession(titled, tuesday, { title: undefined, km: undefined }).sessions).toEqual({});
  });
});

describe('week edits of added sessions', () => {
  it('adds a session flagged as added and not edited', () => {
    expect(addSession(empty, { ...added, added: undefined, edited: true }).added).toEqual([added]);
  });

  it('moves it in the added list, planned day included', () => {
    const moved = moveSession(withAdded, added, '2026-03-01');
    expect(moved.added).toEqual([{ ...added, date: '2026-03-01', plannedDate: '2026-03-01' }]);
    expect(moved.sessions).toEqual({});
  });

  it.each([
    ['deleting', deleteSession],
    ['restoring', restoreSession],
  ])('%s it removes it and its entry', (_, operation) => {
    const edited = updateSession(withAdded, added, { title: 'Hills' });
    expect(operation(edited, added)).toEqual(empty);
  });
});

describe('inputs stay as they were', () => {
  it('never changes the edits it is given', () => {
    const before: WeekEdits = updateSession(withAdded, tuesday, { title: 'Shake-out' });
    const snapshot = structuredClone(before);
    moveSession(before, added, '2026-03-01');
    deleteSession(before, added);
    restoreSession(before, tuesday);
    swapSessions(before, tuesday, thursday);
    addSession(before, makeSession({ id: 's-new' }));
    updateSession(before, added, { km: 3 });
    expect(before).toEqual(snapshot);
    const copy = cloneWeekEdits(before);
    expect(copy).toEqual(before);
    expect(copy.sessions).not.toBe(before.sessions);
    expect(copy.added).not.toBe(before.added);
  });
});
