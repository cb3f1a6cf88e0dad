/**
 * Alternatives for a key session of a week: other workout types and formats, or long-run variants, each
 * built by the week generator in the slot of the plan's own session so it keeps the slot's id (the week
 * laid out once for all of them).
 *
 * @example
 *   sessionAlternatives(plan, '2026-03-02', ctx, sessionId, edits)[0].session // the plan's own session
 */
import { isAtLeast } from '../checks/compare';
import type { PlanningContext } from '../model/loadModel';
import { type MinuteClass, sessionClassMinutes } from '../model/intensity';
import { roundHalfUp } from '../numbers/rounding';
import type { LongRunVariant, Plan, Session, SessionChoice, SessionType, WeekEdits } from '../types';
import { generateWeek, sessionWithEachChoice } from '../week/weekGenerator';
import { sessionChoices } from '../week/weekSessions';
import { slotType } from './windowWeeks';

/** Format indexes 0 to 6 are tried for each alternative type. */
export const formatsPerType = 7;

export const alternativeTypes: readonly SessionType[] = [
  'threshold',
  'intervals',
  'repetitions',
  'marathonPace',
  'progression',
  'fartlek',
  'hills',
  'hillSprints',
];

export const longRunVariants: readonly { variant: LongRunVariant; label: string }[] = [
  { variant: 'easy', label: 'All easy' },
  { variant: 'finish', label: 'Marathon-pace finish' },
  { variant: 'mpBlocks', label: 'Marathon-pace blocks' },
  { variant: 'tBlocks', label: 'Threshold blocks' },
];

export const workoutPurposes: Readonly<Partial<Record<SessionType, string>>> = {
  threshold: 'Raises the pace you can hold for about an hour: the base of marathon speed.',
  intervals: 'Raises aerobic power (VO2max) at 3–5K effort.',
  repetitions: 'Sharpens speed and running economy at mile pace, with full recoveries.',
  marathonPace: 'Practises goal race pace and fuelling at it.',
  progression: 'Ends a steady run at race pace and threshold: pace on tired legs.',
  fartlek: 'Surges by feel: VO2max and threshold work without a track or a watch.',
  hills: 'Uphill reps build strength and economy, with VO2max at less impact.',
  hillSprints: 'Short all-out uphill sprints: power and economy at almost no fatigue cost.',
  test: 'Measures your threshold: it sets your paces and scores the forecast.',
  long: 'Builds endurance and durability, the base of the last 10 km of a marathon.',
};

export const longRunPurposes: Readonly<Record<LongRunVariant, string>> = {
  easy: 'All easy: endurance and durability with the least fatigue.',
  finish: 'Finishes at marathon pace: goal pace on tired legs.',
  mpBlocks: 'Marathon-pace blocks inside the run: the most race-specific long run.',
  tBlocks: 'Threshold blocks inside the run: more time at threshold without another hard day.',
};

export interface SessionAlternative {
  choice: SessionChoice;
  session: Session;
}

function candidateChoices(base: Session, distance: string | undefined): SessionChoice[] {
  if (slotType(base.id) === 'long') {
    return longRunVariants
      .filter(({ variant }) => (variant === 'mpBlocks' ? distance === 'marathon' : variant !== 'tBlocks' || distance !== 'marathon'))
      .map(({ variant }) => ({ type: 'long', long: variant }));
  }
  const paceAllowed = distance === undefined || distance === 'half' || distance === 'marathon';
  const others = alternativeTypes.filter((type) => type !== base.type && (type !== 'marathonPace' || paceAllowed));
  return [base.type, ...others].flatMap((type) => Array.from({ length: formatsPerType }, (_, format) => ({ type, format })));
}

export function sessionAlternatives(
  plan: Plan,
  weekStart: string,
  ctx: PlanningContext,
  sessionId: string,
  weekEdits: WeekEdits | undefined,
): SessionAlternative[] {
  const { [sessionId]: _own, ...choices } = sessionChoices(weekEdits);
  const base = generateWeek(plan, weekStart, ctx, choices).find((s) => s.id === sessionId);
  if (!base || base.type === 'test' || base.type === 'race') return [];
  const distance = plan.blocks.find((block) => block.id === base.blockId)?.focus?.distance;
  const titles = new Set([base.title]);
  const alternatives: SessionAlternative[] = [{ choice: { type: base.type }, session: base }];
  const candidates = candidateChoices(base, distance);
  const built = sessionWithEachChoice(plan, weekStart, ctx, choices, sessionId, candidates);
  for (const [index, choice] of candidates.entries()) {
    const session = built[index];
    if (!session || titles.has(session.title)) continue;
    titles.add(session.title);
    alternatives.push({ choice, session });
  }
  return alternatives;
}

const summaryClasses: readonly [MinuteClass, string][] = [
  ['speed', 'VO2max & speed'],
  ['threshold', 'threshold'],
  ['marathon', 'race pace'],
];

/** "12′ threshold · 20′ race pace", or "all easy". */
export function qualityMinutesSummary(session: Session, vdot: number): string {
  const minutes = sessionClassMinutes(session, vdot);
  const parts = summaryClasses.filter(([cls]) => isAtLeast(minutes[cls], 1)).map(([cls, label]) => `${roundHalfUp(minutes[cls])}′ ${label}`);
  return parts.length === 0 ? 'all easy' : parts.join(' · ');
}
