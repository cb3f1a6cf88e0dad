/**
 * The timeline's own texts: race markers, block titles and labels by width, the badge of a block's
 * findings, and the lines of the week and drag tooltips.
 *
 * @example
 *   shortRaceName('Berlin Marathon') === 'Berlin'
 *   blockText(block, 30) === 'Bas'   // "Marathon · Base" at 30 px
 */
import type { Finding } from '../../../engine/checks/finding';
import { formatDate, weeksBetween } from '../../../engine/dates/dates';
import type { Block, LaneWeek, Plan, Race } from '../../../engine/types';
import { raceAbbreviation, shortBlockName } from '../../shared/phases';
import type { WeekActual } from './timelineData';
import { countOf, formatNumber } from '../../../engine/numbers/shown';

export function shortRaceName(name: string): string {
  return name.replace(' Marathon', '').replace('Liège–Bastogne–Liège', 'LBL').replace(' Challenge', '');
}

export function raceMarkerTitle(race: Race): string {
  const tbc = race.tentative ? ' (date TBC)' : '';
  return `${race.name} · ${formatDate(race.date)}${tbc} · ${race.priority} race`;
}

export function raceMarkerLabel(race: Race): string {
  return `${shortRaceName(race.name)}${race.tentative ? ' (TBC)' : ''}`;
}

/** Race labels need room: below 6 px a week only the marker is drawn. */
export const raceLabelMinWeekPx = 6;

export function blockTitle(block: Block, baselineKm: number): string {
  const commute = baselineKm > 0 ? ` (+${baselineKm} commute)` : '';
  return `${block.name}: ${block.weeks} wk, ${formatNumber(block.startKm)} → ${formatNumber(block.peakKm)} km${commute}. Drag to move, drag an edge to resize.`;
}

/** "1 week", "8 weeks". */
export function weeksText(weeks: number): string {
  return countOf(weeks, 'week');
}

export function blockAriaLabel(block: Block): string {
  return `${block.name}, ${weeksText(block.weeks)}`;
}

export const blockAbbreviationMaxPx = 44;

/** The block's text at its drawn width: none, a three-letter abbreviation, the short name, or that and the km. */
export function blockText(block: Block, widthPx: number): { name: string; km: string | null } | null {
  if (widthPx < 18) return null;
  const short = shortBlockName(block);
  if (widthPx <= blockAbbreviationMaxPx) return { name: raceAbbreviation(short), km: null };
  if (widthPx <= 90) return { name: short, km: null };
  const km = block.startKm === block.peakKm ? `${formatNumber(block.startKm)} km` : `${formatNumber(block.startKm)}→${formatNumber(block.peakKm)} km`;
  return { name: short, km };
}

export interface BlockBadge {
  severity: 'critical' | 'warning';
  label: string;
}

/** A "!" for a block with a critical or warning finding; info findings alone give none. */
export function blockBadge(findings: readonly Finding[]): BlockBadge | null {
  const severity = findings.some((f) => f.severity === 'critical')
    ? 'critical'
    : findings.some((f) => f.severity === 'warning')
      ? 'warning'
      : null;
  return severity ? { severity, label: `${findings.length} finding(s)` } : null;
}

export function commuteStripTitle(kmPerWeek: number): string {
  return `Commute baseline: ${kmPerWeek} km/week`;
}

export function dropMarkerLabel(monday: string): string {
  return `Starts ${formatDate(monday)}`;
}

export interface TooltipRow {
  label: string;
  value: string;
}

export interface WeekTooltipText {
  title: string;
  runRow: TooltipRow;
  runBlockLine: string | null;
  rideRow: TooltipRow;
  rideLine: string;
  actualRows: TooltipRow[];
}

export function weekTooltipText(
  weekStart: string,
  run: LaneWeek,
  ride: LaneWeek,
  actual: WeekActual | null,
  plan: Plan,
): WeekTooltipText {
  const runBlock = run.blockId === null ? undefined : plan.blocks.find((block) => block.id === run.blockId);
  const rideBlock = ride.blockId === null ? undefined : plan.blocks.find((block) => block.id === ride.blockId);
  const runBlockLine = runBlock
    ? `${runBlock.name}, week ${weeksBetween(runBlock.startWeek, weekStart) + 1}/${runBlock.weeks}${run.overridden ? ' (edited)' : ''}`
    : null;
  return {
    title: `Week of ${formatDate(weekStart)}`,
    runRow: { label: 'Running plan', value: runBlock ? `${run.km} km` : '—' },
    runBlockLine,
    rideRow: { label: 'Cycling plan', value: `${ride.km} km` },
    rideLine: `commute ${ride.baselineKm}${rideBlock ? ` + ${rideBlock.name} ${ride.blockKm}` : ''}`,
    actualRows: actual
      ? [
          { label: 'Running actual', value: `${Math.round(actual.runKm)} km` },
          { label: 'Cycling actual', value: `${Math.round(actual.rideKm)} km` },
        ]
      : [],
  };
}

export function dragTooltipText(block: Block): { title: string; rows: TooltipRow[]; hint: string } {
  return {
    title: block.name,
    rows: [
      { label: 'Starts', value: formatDate(block.startWeek) },
      { label: 'Length', value: weeksText(block.weeks) },
    ],
    hint: 'Release to save · drag back to cancel',
  };
}
