/**
 * Week rules about single sessions: more work in a pace zone than one session should hold for the
 * week's volume, and long runs that take longer than the block's limit.
 */
import { floorClean, roundHalf, roundHalfUp, roundTo } from '../numbers/rounding';
import type { Session, Zone } from '../types';
import { flattenSteps, qualityCapKm } from '../workouts/workout';
import { isAbove, isBelow } from './compare';
import type { Finding } from './finding';
import { isRun, runKm, sessionLabel } from './weekTerms';

const cappedZones = ['T', 'I', 'R', 'M', 'H'] as const;
type CappedZone = (typeof cappedZones)[number];

const zoneWorkNames: Record<CappedZone, string> = {
  T: 'threshold',
  I: 'interval',
  R: 'repetition',
  M: 'marathon-pace',
  H: 'half-marathon-pace',
};

const zoneCapTexts: Record<CappedZone, string> = {
  T: '≤ 10 % of the week',
  I: '≤ 8 % of the week or 10 km',
  R: '≤ 5 % of the week or 8 km',
  M: '≤ 20 % of the week, 29 km or 110′',
  H: '≤ 15 % of the week or 16 km (heuristic)',
};

/** Km of work steps in the zone; steps given by time do not count. */
function workKm(session: Session, zone: Zone): number {
  const steps = session.workout ? flattenSteps(session.workout) : [];
  const metres = steps
    .filter((step) => step.kind === 'work' && step.zone === zone && step.distanceM !== undefined)
    .reduce((sum, step) => sum + (step.distanceM ?? 0), 0);
  return metres / 1000;
}

export function qualityCapFindings(monday: string, sessions: Session[], vdot: number): Finding[] {
  const weekKm = runKm(sessions);
  if (sessions.some((session) => session.type === 'race') || isBelow(weekKm, 20)) return [];
  return sessions
    .filter((session) => isRun(session) && session.workout && session.type !== 'test')
    .flatMap((session) =>
      cappedZones.flatMap((zone): Finding[] => {
        const km = workKm(session, zone);
        const cap = qualityCapKm(zone, weekKm, vdot) ?? Infinity;
        if (!isAbove(km, cap + 0.5)) return [];
        return [
          {
            id: `quality-cap:${session.id}:${zone}`,
            rule: 'quality-cap',
            severity: isAbove(km, 1.25 * cap) ? 'warning' : 'info',
            title: `${sessionLabel(session)}: ${roundTo(km, 1)} km of ${zoneWorkNames[zone]} work`,
            detail: `Daniels' rule of thumb for one session is ${zoneCapTexts[zone]}: ${roundTo(cap, 1)} km in a ${roundHalfUp(weekKm)} km week.`,
            fix: `Cut the main set to about ${floorClean(cap)} km, or plan it in a higher-volume week.`,
            weekStart: monday,
            sessionId: session.id,
          },
        ];
      }),
    );
}

export function longDurationFindings(monday: string, sessions: Session[], limitMin: number): Finding[] {
  const marathonBuild = limitMin >= 180 ? ' even in a marathon build' : '';
  return sessions
    .filter((session) => isRun(session) && session.type === 'long' && isAbove(session.durationS / 60, limitMin + 5))
    .map((session) => ({
      id: `long-duration:${session.id}`,
      rule: 'long-duration',
      severity: 'info',
      title: `${sessionLabel(session)} takes about ${roundHalfUp(session.durationS / 60)} minutes`,
      detail: `Rule of thumb: keep long runs under ${limitMin} minutes${marathonBuild}; beyond that, the extra time adds fatigue faster than fitness.`,
      fix: `Shorten it to about ${roundHalf((session.km * limitMin * 60) / session.durationS)} km.`,
      weekStart: monday,
      sessionId: session.id,
    }));
}
