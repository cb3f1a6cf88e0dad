/**
 * Where the athlete will be on race day if they run the planned build: today's level of each quality
 * as a share of what the goal needs, the dose of each block ahead, and a widening band per quality.
 * Each week's sessions are generated once per computation.
 *
 * @example
 *   seasonForecast({ plan, ctx, today, goal, editsByWeek, activities, metrics, tests })?.fc[2].points
 */
import type { Activity } from '../activities/activity';
import { addWeeks, mondayOf } from '../dates/dates';
import type { PlanningContext } from '../model/loadModel';
import type { ActivityMetrics } from '../metrics/activityMetrics';
import { effortVdot } from '../paces/paces';
import { roundHalfUp } from '../numbers/rounding';
import type { GoalTarget } from '../season/goalTargets';
import { marathonShape } from '../shape/marathonShape';
import { goalNeeds, type GoalNeeds } from '../shape/predictions';
import { trainingProfile } from '../shape/trainingProfile';
import type { GoalDistance, Plan, Session, WeekEdits } from '../types';
import { weekSessions } from '../week/weekSessions';
import { type BlockDose, blockDoses, type ShapeAt } from './blockDoses';
import { fastEfforts } from './fastEfforts';
import { forecastKeyQualities, longRunDose, type Quality } from './qualities';
import { type QualityForecast, qualityForecast } from './qualityForecast';

export interface SeasonForecast {
  needsVdot: number;
  distance: GoalDistance;
  key: readonly Quality[];
  blocks: BlockDose[];
  fc: QualityForecast[];
  /** Today's evidence for each quality. */
  shown: Record<Quality, string>;
  tests: { date: string; pct: number }[];
}

export interface SeasonForecastInput {
  plan: Plan;
  ctx: PlanningContext;
  today: string;
  goal: GoalTarget | null;
  editsByWeek: ReadonlyMap<string, WeekEdits>;
  activities: readonly Activity[];
  metrics: ReadonlyMap<string, ActivityMetrics>;
  /** The 30-minute threshold tests found among the runs. */
  tests: readonly { date: string; distanceM: number }[];
}

const profileDays = 91;
const defaultGoalS = 10_800;
const defaultGoalM = 42_195;
const testS = 1800;

export type SessionsOf = (monday: string) => Session[];

/** Each run or ride session with km as an activity, for projecting the marathon shape. */
export function plannedActivities(sessions: readonly Session[]): Activity[] {
  return sessions
    .filter((s) => (s.sport === 'run' || s.sport === 'ride') && s.km > 0)
    .map((s) => ({
      id: `plan:${s.id}`,
      startLocal: `${s.date}T08:00:00`,
      sport: s.sport as 'run' | 'ride',
      sourceSportType: s.sport === 'run' ? 'Run' : 'Ride',
      name: s.title,
      distanceM: s.km * 1000,
      movingTimeS: s.durationS,
      elapsedTimeS: s.durationS,
      elevationGainM: 0,
      avgSpeedMps: null,
      relativeEffort: null,
      isCommute: s.type === 'commute',
      isTrainer: false,
      trainingLoad: null,
      avgHr: null,
      maxHr: null,
      hrZonesS: null,
    }));
}

/** The goal's needs; a goal without a time or a distance is taken as a 3-hour marathon. */
export function forecastNeeds(goal: Pick<GoalTarget, 'targetTimeS' | 'distanceM'>): GoalNeeds {
  return goalNeeds(goal.targetTimeS || defaultGoalS, goal.distanceM || defaultGoalM);
}

/** A week's sessions after its edits, each week generated on first use only. */
export function weekSessionCache(plan: Plan, ctx: PlanningContext, editsByWeek: ReadonlyMap<string, WeekEdits>): SessionsOf {
  const cache = new Map<string, Session[]>();
  return (monday) => {
    let sessions = cache.get(monday);
    if (!sessions) {
      sessions = weekSessions(plan, monday, ctx, editsByWeek.get(monday));
      cache.set(monday, sessions);
    }
    return sessions;
  };
}

export interface StartLevels {
  levels: Record<Quality, number | null>;
  shown: Record<Quality, string>;
}

/** Today's level of each quality as a share of the goal's need, and the evidence behind it. */
export function startLevels(
  activities: readonly Activity[],
  metrics: ReadonlyMap<string, ActivityMetrics>,
  today: string,
  needs: GoalNeeds,
): StartLevels {
  const profile = trainingProfile(activities, metrics, today, profileDays, needs);
  const fast = fastEfforts(activities, metrics, today, profileDays, needs.vdot);
  const item = (area: string) => profile.items.find((i) => i.area === area);
  return {
    levels: {
      vo2max: fast.vo2max.pct,
      speed: fast.speed.pct,
      threshold: item('threshold')?.pct ?? null,
      durability: item('durability')?.pct ?? null,
      endurance: item('endurance')?.pct ?? null,
    },
    shown: {
      vo2max: fast.vo2max.shown,
      speed: fast.speed.shown,
      threshold: item('threshold')?.shown ?? '',
      durability: item('durability')?.shown ?? '',
      endurance: item('endurance')?.shown ?? '',
    },
  };
}

/** The marathon shape of a date, in % of the goal's need, over the runs done before today and the plan from today. */
export function shapeProjection(
  activities: readonly Activity[],
  today: string,
  raceWeek: string,
  needs: GoalNeeds,
  sessionsOf: SessionsOf,
): ShapeAt {
  const planned: Session[] = [];
  for (let monday = mondayOf(today); monday <= raceWeek; monday = addWeeks(monday, 1)) {
    planned.push(...sessionsOf(monday).filter((s) => s.date >= today));
  }
  const history = [...activities.filter((a) => a.startLocal.slice(0, 10) < today), ...plannedActivities(planned)];
  const memo = new Map<string, number>();
  return (date) => {
    let pct = memo.get(date);
    if (pct === undefined) {
      pct = Math.min(130, roundHalfUp((marathonShape(history, date, needs.vdot, null).shape / needs.shape) * 100));
      memo.set(date, pct);
    }
    return pct;
  };
}

/** The doses of the run blocks ahead, up to the week before the race week. */
export function forecastBlocks(
  plan: Plan,
  today: string,
  raceWeek: string,
  sessionsOf: SessionsOf,
  vdot: number,
  shapeAt: ShapeAt,
  needs: GoalNeeds,
): BlockDose[] {
  return blockDoses(plan, today, addWeeks(raceWeek, -1), sessionsOf, vdot, shapeAt, longRunDose[needs.distance]);
}

export function forecastResult(
  needs: GoalNeeds,
  blocks: BlockDose[],
  fc: QualityForecast[],
  shown: Record<Quality, string>,
  tests: SeasonForecastInput['tests'],
): SeasonForecast {
  return {
    needsVdot: needs.vdot,
    distance: needs.distance,
    key: forecastKeyQualities[needs.distance],
    blocks,
    fc,
    shown,
    tests: tests.flatMap((test) => {
      const vdot = effortVdot(test.distanceM, testS);
      return vdot === null ? [] : [{ date: test.date, pct: roundHalfUp((vdot / needs.vdot) * 1000) / 10 }];
    }),
  };
}

/** The pure computation behind `useSeasonForecast`: the same steps, without keeping any of them. */
export function seasonForecast(input: SeasonForecastInput): SeasonForecast | null {
  const { goal, today } = input;
  if (!goal) return null;
  const needs = forecastNeeds(goal);
  const raceWeek = mondayOf(goal.date);
  const sessionsOf = weekSessionCache(input.plan, input.ctx, input.editsByWeek);
  const { levels, shown } = startLevels(input.activities, input.metrics, today, needs);
  const shapeAt = shapeProjection(input.activities, today, raceWeek, needs, sessionsOf);
  const blocks = forecastBlocks(input.plan, today, raceWeek, sessionsOf, input.ctx.vdot, shapeAt, needs);
  return forecastResult(needs, blocks, qualityForecast(levels, blocks, today, shapeAt), shown, input.tests);
}
