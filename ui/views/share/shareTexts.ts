/**
 * The rules of the share card that need no screen: file names, the length of a plan for another athlete's
 * race and the checks before it is built, the sentences of a saved file, and which plan findings a
 * received plan adds around its hand-over.
 *
 * @example
 *   planFileName('Spring 10K / Build #2') === 'Spring-10K-Build-2.paceloom'
 *   athletePlanWeeks({ today: '2026-11-04', raceDay: '2027-04-18', typedWeeks: '16' }) === 16
 */
import type { Finding } from '../../engine/checks/finding';
import type { FindingRule } from '../../engine/checks/rules';
import { addWeeks, mondayOf, weeksBetween } from '../../engine/dates/dates';
import type { TimeRule } from '../../engine/dates/durations';
import { goalDistanceLabels, goalDistanceM, maxPlanWeeks, minPlanWeeks } from '../../engine/library/planLibrary';
import { peakRefusal } from '../../engine/library/typedPeak';
import type { IntensityBand } from '../../engine/model/intensity';
import { type NumberRule, numberBounds, readNumberField, refusalOf } from '../../engine/numbers/fieldBounds';
import { implausibleResult } from '../../engine/paces/resultBounds';
import type { GoalDistance } from '../../engine/types';
import { countOf } from '../../engine/numbers/shown';

export const shareExtension = '.paceloom';
export const planShareRuleIds: readonly FindingRule[] = ['recovery', 'gap', 'volume-jump', 'overlap', 'plan-start', 'taper'];
export const progressWeekChoices = [4, 8, 12, 16, 26] as const;
export const mixWords: Readonly<Record<IntensityBand, string>> = { easy: 'easy', moderate: 'moderate', hard: 'hard' };

/** Letters and digits of any script, blanks, "_" and "-" survive; blanks become dashes. */
export function planFileName(text: string): string {
  const kept = text.replace(/[^\p{L}\p{N}\s_-]/gu, '').trim().replace(/\s+/g, '-');
  return `${kept === '' ? 'plan' : kept}${shareExtension}`;
}

/** The native save dialog may hand back a name as typed; the file always carries the extension. */
export function withShareExtension(path: string): string {
  return path.toLowerCase().endsWith(shareExtension) ? path : `${path}${shareExtension}`;
}

const defaultPlanWeeks = 16;

/** Weeks from this week to the race week, both counted; 0 without a race day. */
export function weeksToRace(today: string, raceDay: string): number {
  return raceDay ? weeksBetween(mondayOf(today), mondayOf(raceDay)) + 1 : 0;
}

/** The typed length (16 when it is no number), no longer than the weeks to the race, within 10 to 24. */
/** The typed numbers of a plan for another athlete; an empty field takes the default. */
export const athleteFieldRules = {
  currentKm: { label: 'Their current km/week', bound: numberBounds.weeklyKm, optional: true },
  planWeeks: { label: 'Plan length (weeks)', bound: { min: minPlanWeeks, max: maxPlanWeeks, whole: true }, optional: true },
} as const satisfies Record<string, NumberRule>;

/** A typed number its field accepts, or null for an empty or refused field: nothing is worked out from a refused text. */
export function acceptedAthleteNumber(text: string, field: keyof typeof athleteFieldRules): number | null {
  const reading = readNumberField(text, athleteFieldRules[field]);
  return reading.ok ? reading.value : null;
}

/** The plan's length: the length typed (the default when none), fitted to the weeks left before the race. */
export function athletePlanWeeks(typedWeeks: string, toRace: number): number {
  const wanted = acceptedAthleteNumber(typedWeeks, 'planWeeks') ?? defaultPlanWeeks;
  return Math.max(minPlanWeeks, Math.min(maxPlanWeeks, wanted, toRace === 0 ? maxPlanWeeks : toRace));
}

/** Why a plan for another athlete cannot lead up to a (typed, real) race day, or null. */
export function athleteRaceDayProblem(raceDay: string, today: string, toRace: number): string | null {
  // A day earlier this week is in this week, yet no week away: it is past.
  if (toRace <= 0 || raceDay < today) return `The race day is in the past: a plan needs at least ${minPlanWeeks} weeks.`;
  if (toRace < minPlanWeeks) return `The race is ${countOf(toRace, 'week')} away: a plan needs at least ${minPlanWeeks}.`;
  return null;
}

/** The message that stops a plan for another athlete, or null when it can be built. */
export function athletePlanProblem(raceName: string, raceDay: string, today: string, toRace: number): string | null {
  if (raceName.trim() === '' || raceDay === '') return 'Give the athlete\'s race a name and a date.';
  return athleteRaceDayProblem(raceDay, today, toRace);
}

/**
 * The athlete's target time: empty for none, else a time the store keeps over the race's distance (named
 * by the distance until the race has a name).
 */
export function athleteTargetRule(raceName: string, distance: GoalDistance): TimeRule {
  const name = raceName.trim() || goalDistanceLabels[distance];
  return {
    message: 'Target time must look like 1:55:00 or 3:59:00.',
    optional: true,
    plausible: (seconds) => implausibleResult(name, goalDistanceM[distance], seconds),
  };
}

/** The message that stops a plan whose typed km are not a number of km (an empty field takes the default). */
export function athleteNumbersProblem({ currentKm, peakKm, planWeeks }: { currentKm: string; peakKm: string; planWeeks: string }): string | null {
  return (
    refusalOf(readNumberField(currentKm, athleteFieldRules.currentKm)) ??
    peakRefusal(peakKm) ??
    refusalOf(readNumberField(planWeeks, athleteFieldRules.planWeeks))
  );
}

export function savedPlanMessage(title: string, blocks: number, races: number): string {
  return `Saved “${title}”: ${countOf(blocks, 'block')}, ${countOf(races, 'race')}. Send the file to your athlete.`;
}

export function progressFileDefaultName(name: string, today: string): string {
  return planFileName(`${name.trim() || 'My'} progress ${today}`);
}

export interface CheckSummary {
  warningsNow: number;
  warningsAfter: number;
  /** New findings around the hand-over, of the rules that matter there. */
  toFlag: Finding[];
  /** Other new warnings anywhere. */
  otherNew: Finding[];
}

function firstPerTitle(findings: readonly Finding[]): Finding[] {
  const seen = new Set<string>();
  return findings.filter((f) => !seen.has(f.title) && seen.add(f.title));
}

function atHandOver(finding: Finding, raceIds: ReadonlySet<string>, first: string, last: string): boolean {
  if (finding.raceId && raceIds.has(finding.raceId)) return true;
  const week = finding.weekStart;
  if (!week) return false;
  return (week >= addWeeks(first, -1) && week <= addWeeks(first, 2)) || (week >= last && week <= addWeeks(last, 4));
}

/** Findings are matched by title: one that only moved to another week is not new. */
export function checkSummary(now: readonly Finding[], after: readonly Finding[], fileRaceIds: ReadonlySet<string>, first: string, last: string): CheckSummary {
  const titlesNow = new Set(now.map((f) => f.title));
  const isNew = (f: Finding) => !titlesNow.has(f.title);
  const toFlag = firstPerTitle(after.filter((f) => planShareRuleIds.includes(f.rule) && isNew(f) && atHandOver(f, fileRaceIds, first, last)));
  const flagged = new Set(toFlag.map((f) => f.title));
  const otherNew = firstPerTitle(after.filter((f) => f.severity !== 'info' && isNew(f) && !flagged.has(f.title)));
  const warnings = (list: readonly Finding[]) => list.filter((f) => f.severity !== 'info').length;
  return { warningsNow: warnings(now), warningsAfter: warnings(after), toFlag, otherNew };
}
