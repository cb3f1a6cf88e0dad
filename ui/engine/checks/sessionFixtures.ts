/** Session factories for the week-check tests: a week from Monday 2 Mar 2026, days counted from 0. */
import { addDays } from '../dates/dates';
import type { Session, SessionSport, SessionType, Workout } from '../types';
import { sessionTypeLabels } from '../workouts/workout';

export const monday = '2026-03-02';
export const dayOf = (day: number) => addDays(monday, day);

/** A run on a day of the week, planned there unless `plannedDay` says otherwise; 5 minutes per km. */
export function run(day: number, type: SessionType, km: number, fields: Partial<Session> & { plannedDay?: number } = {}): Session {
  const { plannedDay = day, ...rest } = fields;
  return {
    id: `${monday}:run:${plannedDay}:${type}`,
    date: dayOf(day),
    plannedDate: dayOf(plannedDay),
    sport: 'run',
    type,
    title: sessionTypeLabels[type],
    km,
    durationS: km * 300,
    load: 0,
    ...rest,
  };
}

export function other(day: number, sport: SessionSport, type: SessionType, fields: Partial<Session> = {}): Session {
  return {
    id: `${monday}:${sport}:${day}:${type}`,
    date: dayOf(day),
    plannedDate: dayOf(day),
    sport,
    type,
    title: sport === 'gym' ? 'Gym: strength' : `Ride ${fields.km ?? 0} km`,
    km: 0,
    durationS: 3600,
    load: 0,
    ...fields,
  };
}

export function workMetres(zone: 'T' | 'I' | 'R' | 'M' | 'H', reps: number, metres: number): Workout {
  return {
    steps: [
      { kind: 'warmup', zone: 'E', distanceM: 2000 },
      { kind: 'repeat', times: reps, steps: [{ kind: 'work', zone, distanceM: metres }, { kind: 'recovery', zone: 'jog', durationS: 120 }] },
      { kind: 'cooldown', zone: 'E', distanceM: 2000 },
    ],
  };
}
