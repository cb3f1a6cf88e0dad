/**
 * Where a week stands in the plan: its running block and the week's index in it, the purpose of the
 * block, the next race, and a strip of weeks around it with their running km and intensity mix.
 *
 * @example
 *   weekPlaceLine(weekPlace(plan, '2026-03-09', totals)) === 'Base, week 2 of 8 · 5 weeks to Spring 10K'
 *   fitLabel('Threshold build', 40) === 'Thr…'
 */
import { findCatalogueBlock } from '../../../engine/catalogue/blockCatalogue';
import { addWeeks, mondayOf, weeksBetween } from '../../../engine/dates/dates';
import type { IntensityMix } from '../../../engine/model/intensity';
import { roundHalfUp } from '../../../engine/numbers/rounding';
import { blockAt, isCutbackWeek } from '../../../engine/plan/plan';
import { blockPhase } from '../../../engine/plan/planLevel';
import type { Block, BlockKind, FocusPhase, Plan, Race } from '../../../engine/types';
import { weekdayName } from '../details/detailFormat';

export interface NextRace {
  name: string;
  date: string;
  /** Whole weeks from the week's Monday to the race's Monday. */
  weeksTo: number;
}

export interface StripWeek {
  weekStart: string;
  runKm: number;
  mix: IntensityMix;
  /** The Monday lies before the Monday of today: its totals are what was done. */
  past: boolean;
  blockName: string | null;
  blockKind: BlockKind | null;
  raceName: string | null;
}

export interface WeekPlace {
  block: Block | null;
  index: number | null;
  cutback: boolean;
  purpose: string | null;
  nextRace: NextRace | null;
  /** Oldest first. */
  strip: StripWeek[];
}

/** A week's running km and intensity mix, by its Monday. */
export type WeeklyTotals = (monday: string) => { runKm: number; mix: IntensityMix };

export const weekStripAhead = 8;
const weekStripBehind = 6;

export const focusPhasePurposes: Readonly<Record<FocusPhase, string>> = {
  base: 'Mostly easy volume with hill sprints and fartlek: builds the aerobic base and the legs for faster work.',
  hills: 'Hill repeats build strength and running economy, with VO2max at less impact; threshold keeps ticking over.',
  speed: 'Repetitions sharpen speed and economy before the race-specific work; threshold keeps ticking over.',
  threshold: 'Threshold work raises the pace you can hold for about an hour; intervals keep VO2max, the long run keeps endurance.',
  specific: 'Race-specific work at and around goal pace, with the long run kept.',
};

const focusPurposeKinds: readonly BlockKind[] = ['base', 'volume', 'threshold', 'speed', 'build'];

function blockPurpose(block: Block | undefined): string | null {
  if (!block) return null;
  if (block.focus && focusPurposeKinds.includes(block.kind)) return focusPhasePurposes[blockPhase(block)];
  return findCatalogueBlock('run', block.kind)?.description ?? null;
}

const runRaces = (plan: Plan): Race[] =>
  plan.races.filter((race) => race.lane === 'run').sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));

function nextRaceOf(plan: Plan, monday: string): NextRace | null {
  const race = runRaces(plan).find((candidate) => mondayOf(candidate.date) >= monday);
  return race ? { name: race.name, date: race.date, weeksTo: weeksBetween(monday, mondayOf(race.date)) } : null;
}

function weeksAhead(nextRace: NextRace | null): number {
  return nextRace ? Math.max(2, Math.min(weekStripAhead, nextRace.weeksTo + 1)) : weekStripAhead;
}

function stripWeek(plan: Plan, monday: string, totals: WeeklyTotals, todayMonday: string): StripWeek {
  const { runKm, mix } = totals(monday);
  const block = blockAt(plan, 'run', monday);
  const race = runRaces(plan).find((candidate) => mondayOf(candidate.date) === monday);
  return {
    weekStart: monday,
    runKm: roundHalfUp(runKm),
    mix,
    past: monday < todayMonday,
    blockName: block?.name ?? null,
    blockKind: block?.kind ?? null,
    raceName: race?.name ?? null,
  };
}

export function weekPlace(plan: Plan, weekStart: string, totals: WeeklyTotals, today = '0000-01-03'): WeekPlace {
  const monday = mondayOf(weekStart);
  const block = blockAt(plan, 'run', monday);
  const index = block ? weeksBetween(block.startWeek, monday) : null;
  const nextRace = nextRaceOf(plan, monday);
  const todayMonday = mondayOf(today);
  const offsets = Array.from({ length: weekStripBehind + 1 + weeksAhead(nextRace) }, (_, i) => i - weekStripBehind);
  return {
    block: block ?? null,
    index,
    cutback: block && index !== null ? isCutbackWeek(block, index) : false,
    purpose: blockPurpose(block),
    nextRace,
    strip: offsets.map((offset) => stripWeek(plan, addWeeks(monday, offset), totals, todayMonday)),
  };
}

export function weekPlaceLine(place: WeekPlace): string {
  const { block, index, nextRace } = place;
  const parts = [block && index !== null ? `${block.name}, week ${index + 1} of ${block.weeks}` : 'No running block this week'];
  if (place.cutback) parts.push('cutback week');
  if (nextRace && nextRace.weeksTo === 0) parts.push(`race on ${weekdayName(nextRace.date)}`);
  else if (nextRace) parts.push(`${nextRace.weeksTo} week${nextRace.weeksTo > 1 ? 's' : ''} to ${nextRace.name}`);
  return parts.join(' · ');
}

const pxPerChar = 6.2;

/** The label, shortened to the room, or null when not even three characters and "…" fit. */
export function fitLabel(text: string, width: number): string | null {
  const fits = (label: string) => label.length * pxPerChar <= width;
  if (fits(text)) return text;
  const shorter = text.replace(/\s*\([^)]*\)\s*$/, '');
  if (fits(shorter)) return shorter;
  const n = Math.floor(width / pxPerChar) - 1;
  return n >= 3 ? `${shorter.slice(0, n)}…` : null;
}

/** "45′", "2 h 00": minutes rounded first, so 59.6 minutes read as an hour. */
export function formatClassMinutes(minutes: number): string {
  const whole = roundHalfUp(minutes);
  if (whole < 60) return `${whole}′`;
  return `${Math.floor(whole / 60)} h ${String(whole % 60).padStart(2, '0')}`;
}
