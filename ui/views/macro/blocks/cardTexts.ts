/**
 * The rules of the three small cards beside the block editor: where a library block goes, when the
 * commute's buttons are enabled, and the checks card's count line.
 *
 * @example
 *   checksSubtitle(findings) === '1 must fix · 0 warnings · 3 notes. Each check names its rule and how strong its evidence is.'
 *   libraryBlockFor(plan, taper, { lane: 'ride', weekStart: '2026-06-01' }, '2026-03-04', 'b-x')?.startWeek === '2026-03-02'
 */
import { type NumberRule, numberBounds, readBoundedNumber } from '../../../engine/numbers/fieldBounds';
import type { CatalogueBlock } from '../../../engine/catalogue/blockCatalogue';
import { blockFromCatalogue } from '../../../engine/catalogue/blockCatalogue';
import type { Finding } from '../../../engine/checks/finding';
import { mondayOf } from '../../../engine/dates/dates';
import { nextFreeSlot } from '../../../engine/plan/plan';
import type { Block, Commute, Lane, Plan } from '../../../engine/types';
import type { PlanSlot } from '../timeline/planTimelineTypes';
import { countWords } from './blockChoices';

export const laneNames: Readonly<Record<Lane, string>> = { run: 'Running', ride: 'Cycling' };

/**
 * The catalogue block in the first free weeks of its lane from the picked slot (when the slot is in that
 * lane) or from today, cut to fit before the lane's next block; null when five years hold no free week.
 */
export function libraryBlockFor(plan: Plan, entry: CatalogueBlock, slot: PlanSlot | null, today: string, id: string): Block | null {
  const from = slot && slot.lane === entry.lane ? slot.weekStart : today;
  const free = nextFreeSlot(plan, entry.lane, from, entry.defaultWeeks);
  return free ? blockFromCatalogue(entry, id, free.startWeek, { weeks: free.weeks }) : null;
}

export function checksSubtitle(findings: readonly Finding[]): string {
  const count = (severity: Finding['severity']) => findings.filter((finding) => finding.severity === severity).length;
  const counts = [countWords(count('critical'), 'must fix', 'must fix'), countWords(count('warning'), 'warning'), countWords(count('info'), 'note')];
  return `${counts.join(' · ')}. Each check names its rule and how strong its evidence is.`;
}

const kmIn = (text: string) => readBoundedNumber(text, numberBounds.weeklyKm);

/** A typed commute km, the baseline or a week's exception. */
export const commuteKmRule = (label: string): NumberRule => ({ label, bound: numberBounds.weeklyKm });

/** The baseline km typed, when it is a new value that can be saved. */
export function commuteKmToSave(text: string, storedKm: number): number | null {
  const km = kmIn(text);
  return km !== null && km !== storedKm ? km : null;
}

/** The exception to add: its week's Monday and km, or null while the row is incomplete or refused. */
export function exceptionToAdd(week: string, kmText: string): { weekStart: string; km: number } | null {
  const km = kmIn(kmText);
  if (week === '' || km === null) return null;
  return { weekStart: mondayOf(week), km };
}

export function sortedExceptions(commute: Commute): { weekStart: string; km: number }[] {
  return Object.entries(commute.exceptions)
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
    .map(([weekStart, km]) => ({ weekStart, km }));
}
