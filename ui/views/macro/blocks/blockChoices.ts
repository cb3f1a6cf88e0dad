/**
 * The choice tables of the block editor and the small word helpers its cards share: kinds by lane,
 * library phases and the kind each sets, target distances, emphases, runs per week, cutback choices and
 * the severity labels of the checks.
 *
 * @example
 *   blockKindForPhase('threshold', '5k') === 'threshold'; blockKindForPhase('threshold', 'marathon') === 'volume'
 *   countWords(1, 'warning') === '1 warning'; countWords(2, 'must fix', 'must fix') === '2 must fix'
 */
import type { Severity } from '../../../engine/checks/finding';
import type { Block, BlockKind, Emphasis, FocusPhase, GoalDistance, Lane } from '../../../engine/types';
import { countOf } from '../../../engine/numbers/shown';

export interface Choice<T> {
  value: T;
  label: string;
}

export const blockKindChoices: Readonly<Record<Lane, readonly Choice<BlockKind>[]>> = {
  run: [
    { value: 'recovery', label: 'Recovery' },
    { value: 'base', label: 'Aerobic base' },
    { value: 'volume', label: 'Aerobic volume' },
    { value: 'maintenance', label: 'Maintenance' },
    { value: 'speed', label: 'Speed / VO2max' },
    { value: 'threshold', label: 'Threshold' },
    { value: 'returnToRun', label: 'Return to run' },
    { value: 'build', label: 'Marathon build' },
    { value: 'taper', label: 'Taper' },
    { value: 'offSeason', label: 'Off-season' },
  ],
  ride: [
    { value: 'cycling', label: 'Cycling block' },
    { value: 'cyclingMaintenance', label: 'Cycling maintenance' },
  ],
};

export const libraryPhaseChoices: readonly Choice<FocusPhase>[] = [
  { value: 'base', label: 'Base' },
  { value: 'hills', label: 'Hills' },
  { value: 'speed', label: 'Speed' },
  { value: 'threshold', label: 'Threshold & endurance' },
  { value: 'specific', label: 'Race-specific' },
];

export const phaseBlockKind: Readonly<Record<FocusPhase, BlockKind>> = {
  base: 'base',
  hills: 'speed',
  speed: 'speed',
  threshold: 'volume',
  specific: 'build',
};

/** Threshold work for the short distances is its own kind; for the long ones it is aerobic volume. */
export function blockKindForPhase(phase: FocusPhase, distance: GoalDistance | undefined): BlockKind {
  if (phase === 'threshold' && (distance === '5k' || distance === '10k')) return 'threshold';
  return phaseBlockKind[phase];
}

export const targetDistanceChoices: readonly Choice<GoalDistance | ''>[] = [
  { value: '', label: 'General (no target)' },
  { value: '5k', label: '5K' },
  { value: '10k', label: '10K' },
  { value: 'half', label: 'Half marathon' },
  { value: 'marathon', label: 'Marathon' },
];

export const emphasisChoices: readonly Choice<Emphasis | ''>[] = [
  { value: '', label: 'Balanced' },
  { value: 'speed', label: 'Speed' },
  { value: 'threshold', label: 'Threshold' },
  { value: 'endurance', label: 'Endurance' },
];

export const runsPerWeekChoices: readonly Choice<number>[] = [
  { value: 0, label: 'From the volume' },
  ...[2, 3, 4, 5, 6, 7].map((n) => ({ value: n, label: String(n) })),
];

/** The choices, with the block's own value added in order when the table lacks it, so the field shows the truth. */
function withOwnValue(choices: Choice<number>[], own: number, label: string): Choice<number>[] {
  if (choices.some((choice) => choice.value === own)) return choices;
  return [...choices, { value: own, label }].sort((a, b) => a.value - b.value);
}

const everyNth = (n: number) => `Every ${ordinal(n)} week`;

/**
 * -1 stands for the week list chosen in the Season view, offered only while the block has one. A stored
 * rule outside 3 to 5 (from a plan file, say) is offered as itself.
 */
export function cutbackChoices(block: Block): Choice<number>[] {
  const rules = withOwnValue(
    [{ value: 0, label: 'None' }, ...[3, 4, 5].map((n) => ({ value: n, label: everyNth(n) }))],
    block.cutbackEvery ?? 0,
    everyNth(block.cutbackEvery ?? 0),
  );
  return [...(block.cutbackWeeks ? [{ value: -1, label: 'Chosen week by week (Season)' }] : []), ...rules];
}

const percentOfPrevious = (n: number) => `${n}% of previous week`;

/** 60 to 90 %; a block's own other share (100 % for a block without cutbacks) is offered as itself. */
export function cutbackVolumeChoices(ownPercent: number): Choice<number>[] {
  const table = [60, 70, 75, 80, 85, 90].map((n) => ({ value: n, label: percentOfPrevious(n) }));
  return withOwnValue(table, ownPercent, percentOfPrevious(ownPercent));
}

export const severityLabels: Readonly<Record<Severity, string>> = { critical: 'Must fix', warning: 'Warning', info: 'Note' };

export function countWords(n: number, singular: string, plural = `${singular}s`): string {
  return countOf(n, singular, plural);
}

/** "1st", "2nd", "3rd", "4th", "11th", "22nd". */
export function ordinal(n: number): string {
  const lastTwo = n % 100;
  if (lastTwo >= 11 && lastTwo <= 13) return `${n}th`;
  return `${n}${{ 1: 'st', 2: 'nd', 3: 'rd' }[n % 10] ?? 'th'}`;
}
