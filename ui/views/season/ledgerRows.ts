/**
 * The week ledger's data: the build's weeks grouped by block, each group's summary line, the notes tags of
 * a week and the rules for which weeks can be edited.
 *
 * @example
 *   groupRowsByBlock(rows).map((g) => `${g.label} ${groupSummary(g)}`) // ['Base · 4 weeks from 5 Jan · 40 → 50 km', …]
 */
import { type NumberRule, numberBounds, readNumberField } from '../../engine/numbers/fieldBounds';
import { formatDate } from '../../engine/dates/dates';
import type { SeasonWeek } from '../../engine/season/seasonWeeks';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import { acwrSpikeLimit } from '../../engine/season/seasonWeeks';
import { blockKindColor, shortBlockName } from '../shared/phases';
import { formatDateNoYear } from '../shared/dayTexts';
import { countOf } from '../../engine/numbers/shown';

export interface LedgerGroup {
  key: string;
  label: string;
  color: string;
  rows: WindowWeek[];
}

export interface LedgerTag {
  text: string;
  title: string;
  warn: boolean;
}

export const noBlockLabel = 'No running block';

/** Consecutive weeks of one block form a group, and so do consecutive weeks outside every block. */
export function groupRowsByBlock(rows: readonly WindowWeek[]): LedgerGroup[] {
  const groups: LedgerGroup[] = [];
  for (const row of rows) {
    const last = groups[groups.length - 1];
    if (last && (last.rows[0].block?.id ?? null) === (row.block?.id ?? null)) {
      last.rows.push(row);
      continue;
    }
    groups.push(
      row.block
        ? { key: row.block.id, label: shortBlockName(row.block), color: blockKindColor(row.block.kind), rows: [row] }
        : { key: `none:${row.weekStart}`, label: noBlockLabel, color: 'var(--context)', rows: [row] },
    );
  }
  return groups;
}

/** The km a week shows: its block's target, else what its sessions add up to. */
export function rowKm(row: WindowWeek): number {
  return row.targetKm ?? row.plannedKm;
}

/** "· 4 weeks from 5 Jan · 40 → 50 km (peak 55) · 1 lighter". */
export function groupSummary(group: LedgerGroup): string {
  const kms = group.rows.map(rowKm);
  const first = kms[0];
  const last = kms[kms.length - 1];
  const peak = Math.max(...kms);
  const weeks = group.rows.length;
  const lighter = group.rows.filter((row) => row.lighter).length;
  let text = `· ${weeks} week${weeks === 1 ? '' : 's'} from ${formatDateNoYear(group.rows[0].weekStart)} · ${first} → ${last} km`;
  if (peak > first && peak > last) text += ` (peak ${peak})`;
  if (lighter > 0) text += ` · ${lighter} lighter`;
  return text;
}

export function ledgerToolText(groups: readonly LedgerGroup[]): string {
  const weeks = groups.reduce((sum, group) => sum + group.rows.length, 0);
  return `${countOf(weeks, 'week')} in ${countOf(groups.length, 'phase')}`;
}

/** The key of the group that holds the week, else the first group's. */
export function groupKeyOf(groups: readonly LedgerGroup[], monday: string | null): string | null {
  const holding = groups.find((group) => group.rows.some((row) => row.weekStart === monday));
  return (holding ?? groups[0])?.key ?? null;
}

/** Past weeks stay as they were; weeks outside a block have no target to change. */
export function isEditableRow(row: WindowWeek): boolean {
  return !row.past && row.block !== null;
}

/** A block's last week can only lose its lighter mark: a cut-back right before the next block is refused. */
export function lighterLocked(row: WindowWeek): boolean {
  if (!isEditableRow(row) || !row.block || row.index === null) return true;
  return row.index === row.block.weeks - 1 && !row.lighter;
}

/** The common scale of the planned and run bars: never below 10 km. */
export function ledgerScale(rows: readonly WindowWeek[]): number {
  return Math.max(10, ...rows.map((row) => Math.max(row.targetKm ?? 0, row.doneKm ?? 0)));
}

export function ledgerTags(row: WindowWeek, flag: SeasonWeek | undefined): LedgerTag[] {
  const tags: LedgerTag[] = [];
  if (row.current) tags.push({ text: 'now', title: 'This week', warn: false });
  if (row.race) tags.push({ text: `${row.race.priority} race`, title: `${row.race.name}, ${formatDate(row.race.date)}`, warn: false });
  if (row.isTest) tags.push({ text: 'test', title: '30′ fitness test', warn: false });
  if (flag && !row.past && flag.rampPct !== null) {
    tags.push({
      text: `▲ +${flag.rampPct} %`,
      title: `Running km +${flag.rampPct} % on the highest of the previous 3 weeks`,
      warn: true,
    });
  }
  if (flag && !row.past && flag.loadSpike) {
    tags.push({
      text: '▲ load',
      title: `Load spike: ${flag.acwrPeak.toFixed(2)}× the usual (acute:chronic above ${acwrSpikeLimit})`,
      warn: true,
    });
  }
  return tags;
}

/** A key-session chip's title: the full title, and where the format was picked. */
export function chipTitle(title: string, chosen: boolean): string {
  return chosen ? `${title} (chosen in Season)` : title;
}

/** A week's km as the ledger takes it: empty goes back to the block's ramp. */
export const ledgerKmRule: NumberRule = { label: 'Week km', bound: numberBounds.ledgerWeekKm, optional: true };

/**
 * What leaving the km field sets: null (back to the ramp) for an empty text, a km from 0 to 250 that
 * differs from the target, else undefined (nothing changes; also when nothing was typed, or the text is
 * refused by `ledgerKmRule`).
 */
export function kmInputCommit(typed: string | null, target: number | null): number | null | undefined {
  if (typed === null) return undefined;
  const reading = readNumberField(typed, ledgerKmRule);
  return reading.ok && reading.value !== target ? reading.value : undefined;
}
