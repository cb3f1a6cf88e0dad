/**
 * The progress file an athlete sends a coach: the last finished weeks of training (planned and done
 * running km, runs, longest run, minutes per intensity band, riding km), tests, races, goals, current
 * fitness and the run blocks ahead.
 *
 * @example
 *   buildProgressFile({ today: '2026-03-11', weeks: 8, ... }).from === '2026-01-12'
 */
import { type Activity, isImplausible } from '../activities/activity';
import { addWeeks, mondayOf } from '../dates/dates';
import { testVdot } from '../model/fitness';
import type { LthrTest } from '../hr/hrProfile';
import { actualIntensityMix, type IntensityMix, type IntensityMixOptions } from '../model/intensity';
import { laneWeeks } from '../plan/plan';
import { raceTimeForVdot, vdotFromPerformance } from '../paces/paces';
import { roundHalfUp, roundTo } from '../numbers/rounding';
import type { Block, FitnessTest, Goal, Plan, Race } from '../types';
import { lastWeekOf } from './planFile';

export const progressFileKind = 'paceloom-progress';
export const progressFileVersion = 1;

export interface ProgressWeek {
  weekStart: string;
  block: string | null;
  plannedKm: number;
  doneKm: number;
  runs: number;
  longestRunKm: number;
  mix: IntensityMix;
  rideKm: number;
}

export interface ProgressTest {
  date: string;
  distanceM: number;
  durationS: number;
  lthr: number | null;
  vdot: number;
}

export interface ProgressFitness {
  vdot: number;
  /** Where the VDOT comes from. */
  basis: string;
  fiveKS: number;
  marathonS: number;
}

export interface ProgressFile {
  kind: typeof progressFileKind;
  version: number;
  exportedAt: string;
  athlete: string;
  from: string;
  to: string;
  weeks: ProgressWeek[];
  tests: ProgressTest[];
  races: Race[];
  goals: Goal[];
  fitness: ProgressFitness;
  ahead: Block[];
}

export interface ProgressInput {
  today: string;
  weeks: number;
  plan: Plan;
  activities: readonly Activity[];
  hr?: IntensityMixOptions;
  tests: readonly FitnessTest[];
  lthrTests?: readonly LthrTest[];
  athlete: string;
  fitness: { vdot: number; label: string };
}

const testDurationS = 1800;
const sumKm = (activities: readonly Activity[]) => activities.reduce((sum, a) => sum + a.distanceM / 1000, 0);

function roundedMix(mix: IntensityMix): IntensityMix {
  return { easy: roundHalfUp(mix.easy), moderate: roundHalfUp(mix.moderate), hard: roundHalfUp(mix.hard), unknown: roundHalfUp(mix.unknown) };
}

function progressWeeks(input: ProgressInput, from: string, to: string): ProgressWeek[] {
  const byMonday = new Map<string, Activity[]>();
  for (const activity of input.activities) {
    if (isImplausible(activity)) continue;
    const monday = mondayOf(activity.startLocal);
    if (monday < from || monday > to) continue;
    byMonday.set(monday, [...(byMonday.get(monday) ?? []), activity]);
  }
  const blockNames = new Map(input.plan.blocks.map((block) => [block.id, block.name]));
  return laneWeeks(input.plan, 'run', from, to).map((week) => {
    const done = byMonday.get(week.weekStart) ?? [];
    const runs = done.filter((a) => a.sport === 'run');
    const longest = runs.reduce((max, run) => Math.max(max, run.distanceM / 1000), 0);
    return {
      weekStart: week.weekStart,
      block: week.blockId === null ? null : (blockNames.get(week.blockId) ?? null),
      plannedKm: roundHalfUp(week.km),
      doneKm: roundTo(sumKm(runs), 1),
      runs: runs.length,
      longestRunKm: roundTo(longest, 1),
      mix: roundedMix(actualIntensityMix(runs, input.hr)),
      rideKm: roundHalfUp(sumKm(done.filter((a) => a.sport === 'ride'))),
    };
  });
}

function progressTests(input: ProgressInput, from: string): ProgressTest[] {
  const inRange = (date: string) => date >= from && date <= input.today;
  const fitness = input.tests
    .filter((test) => inRange(test.date))
    .map((test) => ({
      date: test.date,
      distanceM: test.distanceM,
      durationS: test.durationS,
      lthr: test.avgHrLast20 ?? null,
      vdot: roundTo(testVdot(test), 1),
    }));
  const testDays = new Set(fitness.map((test) => test.date));
  const fromHr = (input.lthrTests ?? [])
    .filter((test) => inRange(test.date) && !testDays.has(test.date))
    .map((test) => ({
      date: test.date,
      distanceM: roundHalfUp(test.distanceM),
      durationS: testDurationS,
      lthr: roundHalfUp(test.lthr),
      vdot: roundTo(vdotFromPerformance(test.distanceM, testDurationS), 1),
    }));
  return [...fitness, ...fromHr].sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

export function buildProgressFile(input: ProgressInput): ProgressFile {
  const thisMonday = mondayOf(input.today);
  const from = addWeeks(thisMonday, -input.weeks);
  const to = addWeeks(thisMonday, -1);
  const races = input.plan.races.filter((race) => race.lane === 'run' && race.date >= from);
  const raceIds = new Set(races.map((race) => race.id));
  const { vdot, label } = input.fitness;
  return {
    kind: progressFileKind,
    version: progressFileVersion,
    exportedAt: input.today,
    athlete: input.athlete,
    from,
    to,
    weeks: progressWeeks(input, from, to),
    tests: progressTests(input, from),
    races,
    goals: input.plan.goals.filter((goal) => goal.kind !== 'race' || raceIds.has(goal.raceId)),
    fitness: {
      vdot: roundTo(vdot, 1),
      basis: label,
      fiveKS: roundHalfUp(raceTimeForVdot(vdot, 5000)),
      marathonS: roundHalfUp(raceTimeForVdot(vdot, 42_195)),
    },
    ahead: input.plan.blocks.filter((block) => block.lane === 'run' && lastWeekOf(block) >= thisMonday),
  };
}
