/**
 * What a week trains: its planned minutes per class, day by day and in total, the share of the running
 * minutes that is easy, and the main quality class of the week.
 *
 * @example
 *   weekClassMinutes('2026-03-02', easyRunsOnly, 50) → { easyShare: 1, main: null, ... }
 */
import { addDays } from '../dates/dates';
import { type ClassMinutes, emptyClassMinutes, minuteClasses, type QualityClass, qualityClasses, sessionClassMinutes } from '../model/intensity';
import type { Session } from '../types';

export interface FocusDay {
  date: string;
  minutes: ClassMinutes;
  sessions: Session[];
}

export interface WeekFocus {
  /** Monday first. */
  days: FocusDay[];
  total: ClassMinutes;
  /** Minutes of the four quality classes: races, rides and gym are left out. */
  trainingRunMin: number;
  /** Endurance minutes as a share of `trainingRunMin`, 0 to 1. */
  easyShare: number;
  main: MainClass | null;
}

type MainClass = Exclude<QualityClass, 'endurance'>;

const mainCandidates = qualityClasses.filter((quality): quality is MainClass => quality !== 'endurance');

function addMinutes(into: ClassMinutes, minutes: ClassMinutes): void {
  for (const minuteClass of minuteClasses) into[minuteClass] += minutes[minuteClass];
}

/** The class with the most minutes; on equal minutes the one first in `qualityClasses`. */
function mainClass(total: ClassMinutes): MainClass | null {
  let main: MainClass | null = null;
  for (const candidate of mainCandidates) {
    if (total[candidate] > 0 && (main === null || total[candidate] > total[main])) main = candidate;
  }
  return main;
}

export function weekClassMinutes(monday: string, sessions: readonly Session[], vdot: number): WeekFocus {
  const total = { ...emptyClassMinutes };
  const days = Array.from({ length: 7 }, (_, i): FocusDay => {
    const date = addDays(monday, i);
    const daySessions = sessions.filter((session) => session.date === date);
    const minutes = { ...emptyClassMinutes };
    for (const session of daySessions) addMinutes(minutes, sessionClassMinutes(session, vdot));
    addMinutes(total, minutes);
    return { date, minutes, sessions: daySessions };
  });
  const trainingRunMin = qualityClasses.reduce((sum, quality) => sum + total[quality], 0);
  return {
    days,
    total,
    trainingRunMin,
    easyShare: trainingRunMin > 0 ? total.endurance / trainingRunMin : 0,
    main: mainClass(total),
  };
}
