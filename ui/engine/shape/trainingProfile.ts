/**
 * The training profile against a goal: speed, threshold, durability (holding the pace) and endurance
 * (volume), each rated as a percentage of the goal's need, and the limiter among the qualities that
 * decide the goal distance.
 *
 * @example
 *   trainingProfile(activities, metrics, '2026-03-10', 91, goalNeeds(10800)).limiter?.area === 'endurance'
 */
import type { Activity } from '../activities/activity';
import { activitiesSince } from '../activities/activitiesSince';
import { addDays, formatDate, isOnDayBetween } from '../dates/dates';
import { medianOrNull } from '../model/loadModel';
import type { ActivityMetrics } from '../metrics/activityMetrics';
import { effortVdot } from '../paces/paces';
import { clamp, roundHalfUp, roundTo } from '../numbers/rounding';
import type { GoalDistance } from '../types';
import { marathonShape, type MarathonShape } from './marathonShape';
import { formatPacePerKm, formatRaceTime, goalDistanceNames, type GoalNeeds, pctOfGoal } from './predictions';
import { countOf, formatChange } from '../numbers/shown';

export const thresholdEffortMinS = 1800;

export type ProfileArea = 'speed' | 'threshold' | 'durability' | 'endurance';

export const limiterCandidates: Readonly<Record<GoalDistance, readonly ProfileArea[]>> = {
  '5k': ['speed'],
  '10k': ['speed', 'threshold'],
  half: ['threshold', 'endurance'],
  marathon: ['threshold', 'endurance', 'durability'],
};

export interface ProfileItem {
  area: ProfileArea;
  label: string;
  shown: string;
  needed: string;
  pct: number | null;
  evidence: string[];
  advice: string;
}

export interface TrainingProfile {
  items: ProfileItem[];
  /** Items with a pct, lowest first. */
  ranked: ProfileItem[];
  key: readonly ProfileArea[];
  limiter: ProfileItem | null;
  runsWithMetrics: number;
  runsWithoutMetrics: number;
}

interface PairedRun {
  run: Activity;
  metrics: ActivityMetrics;
}

interface Best {
  vdot: number;
  run: Activity;
  distanceM: number;
  timeS: number;
}

// One decimal, a negative value written with the minus sign rather than a hyphen.
const one = (x: number) => roundTo(x, 1).toFixed(1).replace('-', '−');
const runEvidence = (best: Best | null) => (best ? [`${formatDate(best.run.startLocal)} · ${best.run.name}`] : []);

function highest(candidates: Best[]): Best | null {
  return candidates.reduce<Best | null>((top, c) => (top === null || c.vdot > top.vdot ? c : top), null);
}

/** The effort as a candidate, none when no athlete runs it. */
function candidate(run: Activity, distanceM: number, timeS: number): Best[] {
  const vdot = effortVdot(distanceM, timeS);
  return vdot === null ? [] : [{ vdot, run, distanceM, timeS }];
}

function bestSpeed(paired: readonly PairedRun[]): Best | null {
  return highest(
    paired.flatMap(({ run, metrics }) =>
      metrics.bestDistances.filter((best) => best.distanceM <= 5000).flatMap((best) => candidate(run, best.distanceM, best.timeS)),
    ),
  );
}

function bestThreshold(paired: readonly PairedRun[]): Best | null {
  return highest(
    paired.flatMap(({ run, metrics }) =>
      metrics.bestDurations
        .filter((best) => best.durationS >= thresholdEffortMinS)
        .flatMap((best) => candidate(run, best.distanceM, best.durationS)),
    ),
  );
}

function speedItem(best: Best | null, goalVdot: number): ProfileItem {
  return {
    area: 'speed',
    label: 'Speed',
    shown: best
      ? `VDOT ${one(best.vdot)} · best ${best.distanceM / 1000} km in ${formatRaceTime(best.timeS)} (${formatPacePerKm(best.timeS / (best.distanceM / 1000))})`
      : 'no fast efforts with a file',
    needed: `VDOT ${one(goalVdot)}: the goal's own VDOT, shown over 1–5 km`,
    pct: best ? pctOfGoal(best.vdot, goalVdot) : null,
    evidence: runEvidence(best),
    advice: 'A speed / VO2max block or speed emphasis: intervals and repetitions (5×1 km, 8×400 m), plus strides.',
  };
}

function thresholdItem(best: Best | null, goalVdot: number): ProfileItem {
  return {
    area: 'threshold',
    label: 'Threshold',
    shown: best
      ? `VDOT ${one(best.vdot)} · ${formatPacePerKm(best.timeS / (best.distanceM / 1000))} held for ${roundHalfUp(best.timeS / 60)}′`
      : 'no 30′+ efforts with a file',
    needed: `VDOT ${one(goalVdot)} held for 30–60′`,
    pct: best ? pctOfGoal(best.vdot, goalVdot) : null,
    evidence: runEvidence(best),
    advice: 'A threshold block or threshold emphasis: cruise intervals (3×2 km → 2×5 km at T) and continuous tempo runs.',
  };
}

export function durabilityScore(driftPct: number | null, fadePct: number | null): number | null {
  if (driftPct === null) return null;
  const drift = clamp(driftPct <= 5 ? 100 : 100 - (driftPct - 5) * 10, 0, 100);
  return fadePct !== null && fadePct < -3 ? drift - roundHalfUp((-3 - fadePct) * 5) : drift;
}

const signed = (x: number) => formatChange(x, 1);

function durabilityItem(paired: readonly PairedRun[]): ProfileItem {
  const drifts = paired.filter((p) => p.metrics.decouplingPct !== null);
  const fades = paired.map((p) => p.metrics.fadePct).filter((f): f is number => f !== null);
  const x = medianOrNull(drifts.map((p) => p.metrics.decouplingPct as number));
  const m = medianOrNull(fades);
  let shown = 'no steady runs of 60′+ with a file';
  if (x !== null) {
    shown = `HR drift ${one(x)} % (median of ${countOf(drifts.length, 'steady run')} ≥ 60′)`;
    if (m !== null) shown += ` · pace ${signed(m)} % in the last third of ${countOf(fades.length, 'run')} ≥ 20 km`;
  }
  const topDrift = [...drifts].sort((a, b) => (b.metrics.decouplingPct as number) - (a.metrics.decouplingPct as number)).slice(0, 3);
  return {
    area: 'durability',
    label: 'Holding the pace',
    shown,
    needed: 'drift under 5 %, last third no more than 3 % slower',
    pct: durabilityScore(x, m),
    evidence: topDrift.map((p) => `${formatDate(p.run.startLocal)} · drift ${one(p.metrics.decouplingPct as number)} %`),
    advice: 'Endurance emphasis: longer steady runs and medium-long runs, marathon-pace segments late in long runs.',
  };
}

function enduranceItem(shape: MarathonShape, withCredit: MarathonShape, needs: GoalNeeds): ProfileItem {
  let shown = `${roundHalfUp(shape.avgWeeklyRunKm)} km/week running (last ${countOf(shape.weeksUsed, 'week')}) · ${countOf(shape.longRuns.length, 'run')} > 13 km in 10 weeks`;
  if (withCredit.avgWeeklyCrossKm >= 0.5) {
    shown += ` · with cycling credit (+${roundHalfUp(withCredit.avgWeeklyCrossKm)} km/week): ${Math.min(130, roundHalfUp(withCredit.shape))} %`;
  }
  const needed =
    needs.distance === 'marathon'
      ? `${roundHalfUp(shape.requiredWeeklyKm)} km/week and long runs of ~${roundHalfUp(shape.requiredLongRunKm)} km (marathon shape at goal level)`
      : `${roundHalfUp(needs.shape)} % of a marathon's shape (RUNALYZE's need for a ${goalDistanceNames[needs.distance]}); you're at ${roundHalfUp(shape.shape)} %`;
  return {
    area: 'endurance',
    label: 'Endurance (volume)',
    shown,
    needed,
    pct: Math.min(130, roundHalfUp((shape.shape / needs.shape) * 100)),
    evidence: shape.longRuns.slice(-3).map((run) => `${formatDate(run.date)} · ${run.km} km`),
    advice: 'An aerobic volume block: raise weekly km gradually (single runs ≤ +10 % of your longest) and build long runs toward the goal\'s.',
  };
}

export function trainingProfile(
  activities: readonly Activity[],
  metrics: ReadonlyMap<string, ActivityMetrics>,
  date: string,
  days: number,
  needs: GoalNeeds,
  windowDays?: number,
): TrainingProfile {
  const from = addDays(date, 1 - days);
  const to = date.slice(0, 10);
  const runs = activitiesSince(activities, from).filter((a) => a.sport === 'run' && isOnDayBetween(a.startLocal, from, to));
  const paired = runs.flatMap((run) => {
    const found = metrics.get(run.id);
    return found ? [{ run, metrics: found }] : [];
  });
  const shape = marathonShape(activities, date, needs.vdot, null, { windowDays });
  const withCredit = marathonShape(activities, date, needs.vdot, null, { windowDays, crossTraining: true });
  const items = [
    speedItem(bestSpeed(paired), needs.vdot),
    thresholdItem(bestThreshold(paired), needs.vdot),
    durabilityItem(paired),
    enduranceItem(shape, withCredit, needs),
  ];
  const ranked = items.filter((item) => item.pct !== null).sort((a, b) => (a.pct as number) - (b.pct as number));
  const key = limiterCandidates[needs.distance];
  return {
    items,
    ranked,
    key,
    limiter: ranked.find((item) => key.includes(item.area)) ?? null,
    runsWithMetrics: paired.length,
    runsWithoutMetrics: runs.length - paired.length,
  };
}
