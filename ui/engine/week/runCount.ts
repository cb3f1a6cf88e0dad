/**
 * How many runs a week holds and on which days: fitting a template to a run count, the count that a
 * week's volume needs, and the session type a template placeholder stands for in a given week.
 */
import { clamp, roundHalfUp } from '../numbers/rounding';
import type { Block, BlockKind, SessionType } from '../types';
import type { TemplateSlot, TemplateType } from './templateSlot';

/** Free days that get an added easy run first: Friday, Wednesday, Monday, Saturday, Thursday, Tuesday. */
export const easyDayFillOrder = [4, 2, 0, 5, 3, 1];

// The day a week keeps free when it can: Monday, then Friday, Wednesday, Saturday, Thursday, Tuesday, Sunday.
const keptFreeOrder = [0, 4, 2, 5, 3, 1, 6];
const removableTypes: TemplateType[] = ['easy', 'recovery', 'strides', 'mediumLong'];
const addedEasyShare = 0.12;

function bySmallestShare(a: TemplateSlot, b: TemplateSlot): number {
  return a.share - b.share || a.day - b.day;
}

function slotToRemove(list: TemplateSlot[]): TemplateSlot | undefined {
  for (const type of removableTypes) {
    const candidates = list.filter((slot) => slot.type === type).sort(bySmallestShare);
    if (candidates.length > 0) return candidates[0];
  }
  return list
    .filter((slot) => slot.type !== 'long')
    .sort((a, b) => (b.q ?? 0) - (a.q ?? 0) || bySmallestShare(a, b))[0];
}

function dayToFill(list: TemplateSlot[], count: number, avoid: number[]): number | undefined {
  const free = (day: number) => !list.some((slot) => slot.day === day);
  const preferred = easyDayFillOrder.filter((day) => !avoid.includes(day));
  const avoided = count === 7 ? easyDayFillOrder.filter((day) => avoid.includes(day)) : [];
  return [...preferred, ...avoided].find(free);
}

function rescale(list: TemplateSlot[]): TemplateSlot[] {
  const longShare = list.filter((slot) => slot.type === 'long').reduce((sum, slot) => sum + slot.share, 0);
  const otherShare = list.filter((slot) => slot.type !== 'long').reduce((sum, slot) => sum + slot.share, 0);
  const scale = otherShare > 0 ? (1 - longShare) / otherShare : 1;
  return list.map((slot) => (slot.type === 'long' ? slot : { ...slot, share: slot.share * scale }));
}

/**
 * The template with `count` runs (2 to 7): easy-type runs go first, then the lowest-ranked quality; the long
 * run stays. Added easy runs fill free days other than `avoid` (a count of 7 uses those too), never Sunday.
 */
export function fitRunsPerWeek(list: TemplateSlot[], count: number, avoid: number[] = []): TemplateSlot[] {
  const target = clamp(roundHalfUp(count), 2, 7);
  let fitted = [...list];
  while (fitted.length > target) {
    const removed = slotToRemove(fitted);
    if (!removed) break;
    fitted = fitted.filter((slot) => slot !== removed);
  }
  while (fitted.length < target) {
    const day = dayToFill(fitted, target, avoid);
    if (day === undefined) break;
    const easyShares = fitted.filter((slot) => slot.type === 'easy').map((slot) => slot.share);
    fitted = [...fitted, { day, type: 'easy', share: Math.min(addedEasyShare, ...easyShares) }];
  }
  return rescale(fitted).sort((a, b) => a.day - b.day);
}

const lightKinds: BlockKind[] = ['recovery', 'returnToRun', 'taper', 'offSeason'];

/** The runs a week needs: enough easy runs of at most 75 minutes to carry the km beside the long run. */
export function runsPerWeekFor(
  block: Block,
  templateSize: number,
  hasLongRun: boolean,
  longShare: number,
  weekKm: number,
  easyPace: number,
): number {
  const explicit = block.runsPerWeek || block.focus?.runsPerWeek;
  if (explicit) return explicit;
  const easyRunKm = (75 * 60) / easyPace;
  const nonLongKm = hasLongRun ? weekKm * (1 - longShare) : weekKm;
  const needed = (hasLongRun ? 1 : 0) + Math.ceil(nonLongKm / easyRunKm - 1e-9);
  if (block.focus) return Math.max(templateSize, Math.min(7, needed));
  const floor = lightKinds.includes(block.kind) ? Math.min(templateSize, 4) : 3;
  return Math.max(floor, Math.min(6, Math.max(roundHalfUp(weekKm / 10), needed)));
}

/** The week's slots with its run count, keeping one day free of runs and rides where it can. */
export function adjustRunCount(
  block: Block,
  list: TemplateSlot[],
  weekKm: number,
  easyPace: number,
  rideDays: number[],
): TemplateSlot[] {
  if (list.length === 0) return list;
  const keptFree = keptFreeOrder.find((day) => !list.some((slot) => slot.day === day) && !rideDays.includes(day));
  const longSlots = list.filter((slot) => slot.type === 'long');
  const longShare = longSlots.reduce((sum, slot) => sum + slot.share, 0);
  const count = runsPerWeekFor(block, list.length, longSlots.length > 0, longShare, weekKm, easyPace);
  if (count === list.length) return list;
  const fitted = fitRunsPerWeek(list, count, keptFree === undefined ? [] : [keptFree]);
  const isEasy = (slot: TemplateSlot) => slot.type === 'easy' || slot.type === 'recovery';
  const easy = fitted.filter(isEasy);
  const evenShare = easy.reduce((sum, slot) => sum + slot.share, 0) / easy.length;
  return fitted.map((slot) => (isEasy(slot) ? { ...slot, share: evenShare } : slot));
}

/** The session type a template slot builds in a given week of its block. */
export function resolveSessionType(type: TemplateType, weekIndex: number, slotKm: number): SessionType {
  const even = weekIndex % 2 === 0;
  switch (type) {
    case 'mediumLong':
      return slotKm < 12 ? 'easy' : 'mediumLong';
    case 'thresholdOrMP':
      return even ? 'threshold' : 'marathonPace';
    case 'intervalsOrThreshold':
      return even ? 'intervals' : 'threshold';
    default:
      return type;
  }
}
