/**
 * Week rules about volume and rest: the long run's share of the week, a week without a rest day, heavy
 * cross-training the day before a key run, what the user's edits did to the week's km, and single runs
 * much longer than any of the month before.
 */
import { addDays } from '../dates/dates';
import { floorClean, roundHalfUp, roundTo } from '../numbers/rounding';
import type { Session } from '../types';
import { isAbove, isAtLeast, isBelow } from './compare';
import type { Finding } from './finding';
import { isHeavyCrossTraining, isKeyRun, isRun, runKm, sessionLabel, weekdayName } from './weekTerms';

export function longShareFindings(monday: string, sessions: Session[], note: number): Finding[] {
  const weekKm = runKm(sessions.filter((session) => session.type !== 'race'));
  if (isBelow(weekKm, 30)) return [];
  return sessions
    .filter((session) => isRun(session) && session.type === 'long' && isAbove(session.km, note * weekKm))
    .map((session) => {
      const share = session.km / weekKm;
      return {
        id: `long-share:${session.id}`,
        rule: 'long-share',
        severity: isAbove(share, 0.4) ? 'warning' : 'info',
        title: `Long run is ${roundHalfUp(share * 100)}% of the week`,
        detail: `${session.km} km out of ${roundHalfUp(weekKm)} km. Rule of thumb: keep the long run around a quarter to a third of weekly running volume.`,
        fix: 'Shorten the long run or add volume to the easy days.',
        weekStart: monday,
        sessionId: session.id,
      };
    });
}

export function noRestFindings(monday: string, sessions: Session[]): Finding[] {
  const busy = new Set(sessions.filter((session) => session.type !== 'commute').map((session) => session.date));
  const everyDay = Array.from({ length: 7 }, (_, i) => addDays(monday, i)).every((day) => busy.has(day));
  if (!everyDay) return [];
  return [
    {
      id: `no-rest:${monday}`,
      rule: 'no-rest',
      severity: 'warning',
      title: 'No rest day this week',
      detail: "Every day has a run, a gym session or a training ride (commutes don't count). One full rest day a week helps absorb training.",
      fix: 'Move or drop the lightest session to free one day.',
      weekStart: monday,
    },
  ];
}

export function loadBeforeKeyFindings(monday: string, sessions: Session[]): Finding[] {
  return sessions.filter(isKeyRun).flatMap((keyRun) => {
    const dayBefore = addDays(keyRun.date, -1);
    if (dayBefore < monday) return [];
    return sessions
      .filter((session) => session.date === dayBefore && isHeavyCrossTraining(session))
      .map((heavy): Finding => {
        const gym = heavy.sport === 'gym';
        return {
          id: `load-before-key:${heavy.id}:${keyRun.id}`,
          rule: 'load-before-key',
          severity: 'warning',
          title: `${gym ? 'Gym' : 'Long ride'} the day before a key run`,
          detail: `${heavy.title} on ${weekdayName(heavy.date)} is followed by ${sessionLabel(keyRun)}. Heavy legs going into a key session reduce its quality.`,
          fix: gym
            ? 'Move the gym session to the same day as the key run (after it) or to an easy day.'
            : 'Move the ride after the key run, or keep it short and easy.',
          weekStart: monday,
          sessionId: heavy.id,
        };
      });
  });
}

export function editVolumeFindings(monday: string, sessions: Session[], generated: Session[]): Finding[] {
  const planned = runKm(generated);
  const actual = runKm(sessions);
  if (planned <= 0 || !isAbove(Math.abs(actual / planned - 1), 0.1)) return [];
  const p = roundHalfUp((actual / planned - 1) * 100);
  const km = Math.abs(roundHalfUp(actual - planned));
  const finding: Finding = {
    id: `edit-volume:${monday}`,
    rule: 'edit-volume',
    severity: 'info',
    // A signed difference is written with the minus sign, not a hyphen.
    title: p > 0 ? `Your edits add ${km} km (+${p}%)` : `Your edits remove ${km} km (−${Math.abs(p)}%)`,
    detail: `${roundHalfUp(actual)} km of running this week vs ${roundHalfUp(planned)} km in the block's plan.`,
    weekStart: monday,
  };
  if (p > 0) finding.fix = "Fine for a one-off; if it's lasting, raise the block's km instead so the checks see it.";
  return [finding];
}

/** The longest run of each day: the week's own runs for its days, the given map for the days before. */
function longestRunOn(monday: string, sessions: Session[], longestRun: ReadonlyMap<string, number>): (day: string) => number {
  const sunday = addDays(monday, 6);
  return (day) => {
    if (day < monday || day > sunday) return longestRun.get(day) ?? 0;
    return sessions.filter((s) => isRun(s) && s.date === day).reduce((most, s) => Math.max(most, s.km), 0);
  };
}

export function runSpikeFindings(monday: string, sessions: Session[], longestRun: ReadonlyMap<string, number> | undefined): Finding[] {
  if (!longestRun) return [];
  const longestOn = longestRunOn(monday, sessions, longestRun);
  return sessions
    .filter((session) => isRun(session) && session.type !== 'race' && isAtLeast(session.km, 5))
    .flatMap((session): Finding[] => {
      const previous = Math.max(...Array.from({ length: 30 }, (_, i) => longestOn(addDays(session.date, -(i + 1)))));
      if (previous === 0 || !isAbove(session.km, 1.1 * previous) || isBelow(session.km - previous, 1)) return [];
      return [
        {
          id: `run-spike:${session.id}`,
          rule: 'run-spike',
          severity: 'warning',
          title: `${sessionLabel(session)} is ${roundHalfUp((session.km / previous - 1) * 100)}% longer than any run in the last 30 days`,
          detail: `${session.km} km, against a longest run of ${roundTo(previous, 1)} km in the 30 days before. In a study of 5,200 runners, single runs more than 10 % longer than the longest of the previous 30 days raised the injury rate by ≈ 1.5–2.3×; week-to-week volume changes showed no such link.`,
          fix: `Keep it to about ${floorClean(previous * 1.1)} km and build up over the next weeks.`,
          weekStart: monday,
          sessionId: session.id,
        },
      ];
    });
}
