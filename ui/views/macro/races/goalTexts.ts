/**
 * How the goals list describes a goal, after its kind label and " · ".
 *
 * @example
 *   goalDescription({ kind: 'consistency', id: 'g1', label: 'Keep going', lane: 'run', minWeeklyKm: 40 }, plan)
 *     === '≥ 40 km/week running, outside recovery and taper'
 */
import { formatDate } from '../../../engine/dates/dates';
import { formatTime } from '../../../engine/dates/durations';
import { isPlausibleVdot } from '../../../engine/paces/paces';
import type { Goal, Plan } from '../../../engine/types';
import { impliedVdot } from './goalForm';
import { formatKm } from './raceForm';

export function goalDescription(goal: Goal, plan: Plan): string {
  switch (goal.kind) {
    case 'race': {
      const race = plan.races.find((candidate) => candidate.id === goal.raceId);
      return `${formatTime(goal.targetTimeS)} at ${race?.name ?? '(deleted race)'}`;
    }
    case 'longTerm': {
      const text = `${formatTime(goal.targetTimeS)} over ${formatKm(goal.distanceM / 1000)} km by ${formatDate(goal.byDate)}`;
      const vdot = impliedVdot(goal.distanceM, goal.targetTimeS);
      return vdot !== null && !isPlausibleVdot(vdot) ? `${text} · ⚠ time and distance don't match: edit to fix` : text;
    }
    case 'consistency':
      return `≥ ${goal.minWeeklyKm} km/week ${goal.lane === 'run' ? 'running' : 'cycling'}, outside recovery and taper`;
  }
}
