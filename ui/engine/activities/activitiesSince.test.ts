import { describe, expect, it } from 'vitest';
import type { Activity } from './activity';
import { activitiesSince } from './activitiesSince';
import { makeActivity } from './activityFixtures';

const at = (startLocal: string, id = startLocal) => makeActivity({ id, startLocal });
const ids = (list: readonly Activity[]) => list.map((activity) => activity.id);

describe('activitiesSince', () => {
  const inOrder = [at('2025-12-31T23:59:00'), at('2026-01-05T06:00:00', 'a'), at('2026-01-05T06:00:00', 'b'), at('2026-01-05T18:00:00'), at('2026-02-01T07:00:00')];

  it.each([
    ['before every activity', '2025-01-01', ['2025-12-31T23:59:00', 'a', 'b', '2026-01-05T18:00:00', '2026-02-01T07:00:00']],
    ['a day, from its first start on, equal starts kept in order', '2026-01-05', ['a', 'b', '2026-01-05T18:00:00', '2026-02-01T07:00:00']],
    ['a date-time within a day', '2026-01-05T12:00:00', ['2026-01-05T18:00:00', '2026-02-01T07:00:00']],
    ['after every activity', '2026-03-01', []],
  ])('cuts a list in start order %s', (_, from, expected) => {
    expect(ids(activitiesSince(inOrder, from))).toEqual(expected);
  });

  it.each([
    ['a week', '2026-01-05', '2026-01-12', ['a', 'b', '2026-01-05T18:00:00']],
    ['up to a start, which is left out', '2025-12-31', '2026-01-05T18:00:00', ['2025-12-31T23:59:00', 'a', 'b']],
    ['a span without activities', '2026-01-12', '2026-01-19', []],
    ['an end before the start', '2026-02-01', '2026-01-01', []],
  ])('cuts a list in start order to %s', (_, from, until, expected) => {
    expect(ids(activitiesSince(inOrder, from, until))).toEqual(expected);
  });

  it('filters a list out of start order whole, keeping its order', () => {
    const shuffled = [inOrder[4], inOrder[0], inOrder[3], inOrder[1]];
    expect(ids(activitiesSince(shuffled, '2026-01-05'))).toEqual(['2026-02-01T07:00:00', '2026-01-05T18:00:00', 'a']);
    expect(ids(activitiesSince(shuffled, '2026-01-05', '2026-01-12'))).toEqual(['2026-01-05T18:00:00', 'a']);
  });

  it('answers an empty list', () => {
    expect(activitiesSince([], '2026-01-05')).toEqual([]);
  });
});
