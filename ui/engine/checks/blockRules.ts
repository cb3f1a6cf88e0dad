/**
 * Plan rules about single run blocks: an easy block planned with more volume than its kind is meant
 * for, a week that ramps too steeply, and a long building block without a lighter week.
 */
import { addWeeks } from '../dates/dates';
import { blockWeeklyKm } from '../plan/plan';
import { roundHalfUp } from '../numbers/rounding';
import type { Block, BlockKind } from '../types';
import { isAbove, isAtLeast } from './compare';
import type { BlockFix, Finding } from './finding';
import {
  type CappedBlockKind,
  blockRampLimit,
  buildBlockKinds,
  cutbackMinWeeks,
  easyBlockKindLabels,
  restBlockKmCaps,
  typicalBlockKind,
} from './planTables';

export function blockFindings(block: Block): Finding[] {
  const weeks = blockWeeklyKm(block);
  return [...blockTypeFitFindings(block, weeks), ...blockRampFindings(block, weeks), ...blockNoCutbackFindings(block, weeks)];
}

function isCappedKind(kind: BlockKind): kind is CappedBlockKind {
  return Object.hasOwn(restBlockKmCaps, kind);
}

function blockTypeFitFindings(block: Block, weeks: number[]): Finding[] {
  if (!isCappedKind(block.kind)) return [];
  const cap = restBlockKmCaps[block.kind];
  const peak = Math.max(...weeks);
  if (!isAbove(peak, cap)) return [];
  const base = { id: `block-type-fit:${block.id}`, rule: 'block-type-fit', severity: 'warning', blockId: block.id, weekStart: block.startWeek } as const;
  const label = easyBlockKindLabels[block.kind];
  const title = `“${block.name}” runs ${roundHalfUp(peak)} km/week as ${label}`;
  if (block.kind === 'recovery') {
    return [
      {
        ...base,
        title,
        detail: `Recovery blocks are meant for up to about ${cap} km/week of easy running while the body recovers from the race.`,
        fix: `Lower it to ${cap} km/week at most.`,
        blockAction: {
          label: `Lower to ${cap} km/week`,
          patch: { peakKm: Math.min(block.peakKm, cap), startKm: Math.min(block.startKm, cap), overrides: {} },
        },
      },
    ];
  }
  const suggested = typicalBlockKind(block);
  const suggestedLabel = easyBlockKindLabels[suggested];
  return [
    {
      ...base,
      title,
      detail: `${label} blocks are meant for up to about ${cap} km/week, with mostly easy running. At this volume the week gets more runs, but no quality or long-run structure.`,
      fix: `Switch it to ${suggestedLabel} (keeps the dates and km), or lower the volume.`,
      blockAction: switchKindFix(block, suggested, suggestedLabel),
    },
  ];
}

function switchKindFix(block: Block, kind: BlockKind, label: string): BlockFix {
  const addCutbacks = kind !== 'maintenance' && block.cutbackEvery === null && block.weeks >= cutbackMinWeeks;
  return {
    label: `Switch to ${label}`,
    patch: addCutbacks ? { kind, cutbackEvery: 4, cutbackFactor: 0.8 } : { kind },
  };
}

function blockRampFindings(block: Block, weeks: number[]): Finding[] {
  if (block.kind === 'recovery' || block.kind === 'returnToRun') return [];
  let worst: { index: number; step: number; km: number } | undefined;
  weeks.forEach((km, index) => {
    if (index === 0) return;
    const reference = Math.max(...weeks.slice(Math.max(0, index - 3), index));
    const step = reference === 0 ? 0 : km / reference - 1;
    const counts = isAbove(step, blockRampLimit) && isAtLeast(km - reference, 5);
    if (counts && (!worst || step > worst.step)) worst = { index, step, km };
  });
  if (!worst) return [];
  const percent = roundHalfUp(worst.step * 100);
  return [
    {
      id: `block-ramp:${block.id}`,
      rule: 'block-ramp',
      severity: 'info',
      title: `“${block.name}” steps up ${percent} % in week ${worst.index + 1}`,
      detail: `Week ${worst.index + 1} plans ${roundHalfUp(worst.km)} km, ${percent} % above the biggest of the weeks before it in the block. Large jumps were linked with injuries in novices; in trained runners the link is weak.`,
      fix: 'Spread the ramp over more weeks, or lower the peak.',
      weekStart: addWeeks(block.startWeek, worst.index),
      blockId: block.id,
    },
  ];
}

function blockNoCutbackFindings(block: Block, weeks: number[]): Finding[] {
  const neverEases = weeks.every((km, i) => i === 0 || km >= weeks[i - 1]);
  const applies =
    buildBlockKinds.includes(block.kind) &&
    block.weeks >= cutbackMinWeeks &&
    block.cutbackEvery === null &&
    neverEases &&
    block.peakKm > block.startKm;
  if (!applies) return [];
  return [
    {
      id: `block-no-cutback:${block.id}`,
      rule: 'block-no-cutback',
      severity: 'info',
      title: `“${block.name}” builds for ${block.weeks} weeks without a cutback`,
      detail: 'A lighter week every 3–5 weeks lets the training sink in; the plan library uses one every 4th week at about 80 %.',
      fix: 'Add a cutback every 4th week.',
      weekStart: block.startWeek,
      blockId: block.id,
      blockAction: { label: 'Cutback every 4th week', patch: { cutbackEvery: 4, cutbackFactor: 0.8 } },
    },
  ];
}
