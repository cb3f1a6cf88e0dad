/**
 * Key runs on neighbouring days, and the one-click fix that moves one of them to a day with room around
 * it: back to where the plan put it when the user moved it, else the nearest free day, swapping with the
 * run that lies there.
 */
import { addDays, daysBetween } from '../dates/dates';
import type { Session } from '../types';
import { sessionTypeLabels } from '../workouts/workout';
import type { Finding, SessionFix } from './finding';
import { isKeyRun, isRun, sessionLabel, weekdayName } from './weekTerms';

function withinOneDay(a: string, b: string): boolean {
  return Math.abs(daysBetween(a, b)) <= 1;
}

function areAdjacent(a: Session, b: Session): boolean {
  return a.id !== b.id && withinOneDay(a.date, b.date);
}

/** Of a key run and its neighbours: the one the user moved, else the latest. */
function sessionToReport(group: Session[]): Session {
  const moved = group.find((session) => session.date !== session.plannedDate);
  return moved ?? group.reduce((latest, session) => (session.date > latest.date ? session : latest));
}

export function hardAfterHardFindings(monday: string, sessions: Session[]): Finding[] {
  const keyRuns = sessions.filter(isKeyRun);
  const neighbours = (session: Session) => keyRuns.filter((other) => areAdjacent(session, other));
  const reported = new Set<string>();
  const findings: Finding[] = [];
  for (const keyRun of keyRuns) {
    const around = neighbours(keyRun);
    if (around.length === 0) continue;
    const session = sessionToReport([keyRun, ...around]);
    if (reported.has(session.id)) continue;
    reported.add(session.id);
    const action = sessionFixFor(monday, session, sessions, withinOneDay);
    const finding: Finding = {
      id: `hard-after-hard:${session.id}`,
      rule: 'hard-after-hard',
      severity: 'warning',
      title: 'Hard sessions on consecutive days',
      detail: `${sessionLabel(session)} is right next to ${neighbours(session).map(sessionLabel).join(' and ')}. Back-to-back hard days leave no time to absorb the work and raise injury risk.`,
      fix: action ? `${action.label}.` : 'Turn one of them into an easy run.',
      weekStart: monday,
      sessionId: session.id,
    };
    if (action) finding.action = action;
    findings.push(finding);
  }
  return findings;
}

const lower = (session: Session) => sessionTypeLabels[session.type].toLowerCase();

/**
 * Where to put a hard session so that no other key run of the week is next to it; `isAdjacent` tells
 * whether two days count as next to each other.
 */
export function sessionFixFor(
  monday: string,
  session: Session,
  sessions: Session[],
  isAdjacent: (a: string, b: string) => boolean = withinOneDay,
): SessionFix | undefined {
  const otherKeyRuns = sessions.filter((other) => other.id !== session.id && isKeyRun(other));
  const candidates = Array.from({ length: 7 }, (_, i) => addDays(monday, i)).filter(
    (day) => day !== session.date && !otherKeyRuns.some((other) => isAdjacent(other.date, day)),
  );
  if (candidates.length === 0) return undefined;
  const target = candidates.includes(session.plannedDate)
    ? session.plannedDate
    : candidates.reduce((best, day) =>
        Math.abs(daysBetween(session.date, day)) < Math.abs(daysBetween(session.date, best)) ? day : best,
      );
  const there = sessions.find((other) => isRun(other) && other.id !== session.id && other.date === target);
  if (there) {
    return {
      kind: 'swap',
      sessionId: session.id,
      toDate: target,
      withSessionId: there.id,
      label: `Swap the ${lower(session)} with ${weekdayName(target)}'s ${lower(there)}`,
    };
  }
  const back = target === session.plannedDate ? ' back' : '';
  return { kind: 'move', sessionId: session.id, toDate: target, label: `Move the ${lower(session)}${back} to ${weekdayName(target)}` };
}
