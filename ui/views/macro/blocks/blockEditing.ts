/**
 * The block editor's working copy: how each field's text is read, how each choice changes the copy, the
 * messages that keep it from being saved, and the library defaults it can be reset to. Every change keeps
 * the stored record's key order and leaves no undefined member, so a copy whose values match the stored
 * block serialises to the same text and counts as unchanged.
 *
 * @example
 *   readNumberField('6.4', blockWeeksRule).ok === false; readNumberField('', overrideRule('Week 2 km')) → { ok: true, value: null }
 *   editorMessages(plan, { ...block, weeks: 0 }) → ['Length must be 1–104 weeks.']
 */
import { findCatalogueBlock, type CatalogueBlock } from '../../../engine/catalogue/blockCatalogue';
import { previousBlock, suggestBlockSettings, type BlockSuggestion } from '../../../engine/catalogue/blockSuggestions';
import { carriedWeekEdits } from '../../../engine/plan/blockDrag';
import { isCutbackWeek, maxBlockWeeks, blockWeeklyKm, clampBlock, overlappingBlocks } from '../../../engine/plan/plan';
import { roundHalfUp } from '../../../engine/numbers/rounding';
import { type NumberRule, numberBounds } from '../../../engine/numbers/fieldBounds';
import type { Block, BlockFocus, BlockKind, Emphasis, FocusPhase, GoalDistance, Lane, Plan } from '../../../engine/types';
import { blockKindChoices, blockKindForPhase, type Choice, countWords, ordinal } from './blockChoices';
import { formatNumber } from '../../../engine/numbers/shown';

// ---- field texts ----

const lengthMessage = 'Length must be 1–104 weeks.';

/** A block's length: whole weeks the store keeps a block for, never rounded or held to them silently. */
export const blockWeeksRule: NumberRule = { label: 'Length (weeks)', bound: { min: 1, max: maxBlockWeeks, whole: true }, message: lengthMessage };

export const isLengthInRange = (weeks: number) => weeks >= 1 && weeks <= maxBlockWeeks;

/** A block's start or peak km. */
export const blockKmRule = (label: string): NumberRule => ({ label, bound: numberBounds.weeklyKm });

/** A week's override: empty goes back to the ramp. */
export const overrideRule = (label: string): NumberRule => ({ label, bound: numberBounds.weeklyKm, optional: true });

// ---- the copy ----

/** How a field of the editor changes the working copy: the editor applies the change and previews it. */
export type BlockEdit = (change: (copy: Block) => Block) => void;

function without<T extends object, K extends keyof T>(record: T, key: K): Omit<T, K> {
  const { [key]: _dropped, ...rest } = record;
  return rest;
}

function inOrderOf<T extends object>(record: T, order: object | undefined): T {
  if (!order) return record;
  const keys = [...Object.keys(order).filter((key) => Object.hasOwn(record, key)), ...Object.keys(record).filter((key) => !Object.hasOwn(order, key))];
  return Object.fromEntries(keys.map((key) => [key, record[key as keyof T]])) as T;
}

/** The copy with its keys, and its focus's keys, in the stored block's order. */
export function inStoredOrder(copy: Block, stored: Block): Block {
  const ordered = inOrderOf(copy, stored);
  return ordered.focus && stored.focus ? { ...ordered, focus: inOrderOf(ordered.focus, stored.focus) } : ordered;
}

/** What every edit passes through: overrides and cutback weeks beyond the length dropped, stored key order. */
export function editedBlock(copy: Block, stored: Block): Block {
  return inStoredOrder(clampBlock(copy), stored);
}

/** The fields a timeline drag writes: where the block lies and what moves with its weeks. */
const placementKeys: ReadonlySet<string> = new Set(['startWeek', 'weeks', 'overrides', 'cutbackWeeks']);

const sameValue = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

/** The fields whose indexes are calendar weeks of the block: they follow the placement week by week. */
const weekKeys: ReadonlySet<string> = new Set(['overrides', 'cutbackWeeks']);

/**
 * The copy once the stored block has changed from `before` to `after`. A change of placement alone (a
 * drag, or its undo) keeps the unsaved changes of every field the drag left alone on the block as it now
 * lies, and each unsaved week override or cutback choice on its calendar week, as the stored ones stay;
 * any other change (a save, an undo, a reload) replaces the copy.
 */
export function rebasedCopy(copy: Block, before: Block, after: Block): Block {
  const keys = new Set([...Object.keys(before), ...Object.keys(after), ...Object.keys(copy)]);
  const record = (block: Block) => block as unknown as Record<string, unknown>;
  const moved = [...keys].filter((key) => !sameValue(record(before)[key], record(after)[key]));
  if (moved.length === 0 || moved.some((key) => !placementKeys.has(key))) return after;
  const next: Record<string, unknown> = { ...after };
  for (const key of keys) {
    if (weekKeys.has(key) || moved.includes(key) || sameValue(record(copy)[key], record(before)[key])) continue;
    if (Object.hasOwn(copy, key)) next[key] = record(copy)[key];
    else delete next[key];
  }
  const { cutbackWeeks: _stored, ...rest } = next as unknown as Block;
  return editedBlock({ ...rest, ...carriedWeekEdits(copy, before, after, rest.weeks) }, after);
}

export function isBlockChanged(copy: Block, stored: Block): boolean {
  return JSON.stringify(copy) !== JSON.stringify(stored);
}

export function editorMessages(plan: Plan, copy: Block): string[] {
  const messages: string[] = [];
  if (copy.name.trim() === '') messages.push("Name can't be empty.");
  if (!isLengthInRange(copy.weeks)) messages.push(lengthMessage);
  if (copy.startKm < 0 || copy.peakKm < 0) messages.push("km can't be negative.");
  const overlaps = overlappingBlocks(plan, copy);
  if (overlaps.length > 0) messages.push(`Overlaps “${overlaps.map((block) => block.name).join('”, “')}” in the same lane.`);
  return messages;
}

export function withOverride(block: Block, weekIndex: number, km: number | null): Block {
  const key = String(weekIndex);
  const overrides = km === null ? without(block.overrides, key) : { ...block.overrides, [key]: km };
  return { ...block, overrides };
}

export const withoutOverrides = (block: Block): Block => ({ ...block, overrides: {} });

export function withNotes(block: Block, text: string): Block {
  return text === '' ? without(block, 'notes') : { ...block, notes: text };
}

// ---- training choices ----

export function withPhase(block: Block, phase: FocusPhase): Block {
  const focus = block.focus;
  if (!focus) return block;
  const stage = phase === 'specific' ? 'specific' : 'general';
  return { ...block, kind: blockKindForPhase(phase, focus.distance), focus: { ...focus, phase, stage } };
}

export function withDistance(block: Block, distance: GoalDistance | ''): Block {
  if (distance === '') return without(block, 'focus');
  const focus: BlockFocus = block.focus ? { ...block.focus, distance } : { distance };
  return { ...block, focus };
}

export function withEmphasis(block: Block, emphasis: Emphasis | ''): Block {
  const focus = block.focus;
  if (!focus) return block;
  return { ...block, focus: emphasis === '' ? without(focus, 'emphasis') : { ...focus, emphasis } };
}

export function runsPerWeekValue(block: Block): number {
  return block.runsPerWeek ?? block.focus?.runsPerWeek ?? 0;
}

/** The block's own count replaces the focus's; 0 goes back to the count the volume gives. */
export function withRunsPerWeek(block: Block, runs: number): Block {
  const own = runs === 0 ? without(block, 'runsPerWeek') : { ...block, runsPerWeek: runs };
  return own.focus ? { ...own, focus: without(own.focus, 'runsPerWeek') } : own;
}

// ---- cutbacks ----

export function cutbackChoiceValue(block: Block): number {
  return block.cutbackWeeks ? -1 : (block.cutbackEvery ?? 0);
}

/** -1 (the Season's week list) changes nothing; any other choice replaces the week list by the rule. */
export function withCutbackChoice(block: Block, every: number): Block {
  if (every === -1) return block;
  return { ...without(block, 'cutbackWeeks'), cutbackEvery: every === 0 ? null : every };
}

export const cutbackPercent = (block: Block) => roundHalfUp(block.cutbackFactor * 100);

export const withCutbackPercent = (block: Block, percent: number): Block => ({ ...block, cutbackFactor: percent / 100 });

export function hasCutbacks(block: Block): boolean {
  return block.cutbackEvery !== null || (block.cutbackWeeks?.length ?? 0) > 0;
}

// ---- week grid ----

export function weekTag(block: Block, weekIndex: number): string {
  if (Object.hasOwn(block.overrides, String(weekIndex))) return 'edited';
  return isCutbackWeek(block, weekIndex) ? 'cutback' : `wk ${weekIndex + 1}`;
}

// ---- library defaults ----

export interface LibraryDefaults {
  entry: CatalogueBlock;
  suggestion: BlockSuggestion;
  /** The block this one follows on from, with its last week's km. */
  previous: { name: string; km: number } | null;
}

export function blockDefaults(plan: Plan, copy: Block, recentKm: number | null): LibraryDefaults | null {
  const entry = findCatalogueBlock(copy.lane, copy.kind);
  if (!entry) return null;
  const before = previousBlock(plan, copy);
  const prevKm = before ? (blockWeeklyKm(before).at(-1) ?? null) : null;
  const suggestion = suggestBlockSettings(copy.lane, copy.kind, { prevKm, recentKm });
  if (!suggestion) return null;
  return { entry, suggestion, previous: before && prevKm !== null ? { name: before.name, km: prevKm } : null };
}

export function usesDefaults(copy: Block, suggestion: BlockSuggestion): boolean {
  return (
    copy.weeks === suggestion.weeks &&
    copy.startKm === suggestion.startKm &&
    copy.peakKm === suggestion.peakKm &&
    copy.cutbackEvery === suggestion.cutbackEvery &&
    !copy.cutbackWeeks
  );
}

export function withDefaults(copy: Block, suggestion: BlockSuggestion): Block {
  const { weeks, startKm, peakKm, cutbackEvery, cutbackFactor } = suggestion;
  return { ...without(copy, 'cutbackWeeks'), weeks, startKm, peakKm, cutbackEvery, cutbackFactor, overrides: {} };
}

/** "45 → 60" when a block's volume changes over it, else the one km value. */
export const kmRangeText = (startKm: number, peakKm: number, arrow = ' → ') => (startKm === peakKm ? formatNumber(startKm) : `${formatNumber(startKm)}${arrow}${formatNumber(peakKm)}`);

export function defaultsLine({ suggestion, previous }: LibraryDefaults): string {
  const volume = `Defaults: ${countWords(suggestion.weeks, 'week')} · ${kmRangeText(suggestion.startKm, suggestion.peakKm)} km/week`;
  const cutback =
    suggestion.cutbackEvery === null
      ? ' · no cutback'
      : ` · cutback every ${ordinal(suggestion.cutbackEvery)} week at ${roundHalfUp(suggestion.cutbackFactor * 100)} %`;
  let basis = '';
  if (suggestion.basis === 'previous block' && previous) basis = ` · starts where “${previous.name}” ends (${roundHalfUp(previous.km)} km)`;
  if (suggestion.basis === 'recent weeks') basis = ' · starts at your recent weekly volume';
  return volume + cutback + basis;
}

/** The lane's kinds by their library names where the library has them ("Run maintenance"). */
export function replaceKindChoices(lane: Lane): Choice<BlockKind>[] {
  return blockKindChoices[lane].map(({ value, label }) => ({ value, label: findCatalogueBlock(lane, value)?.name ?? label }));
}
