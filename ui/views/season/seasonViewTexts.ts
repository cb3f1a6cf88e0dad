/**
 * What the Season view writes about the shown build: its head, the chooser's statuses, the card title,
 * the note where no forecast can be drawn, and the labels of bars, bands and edges.
 *
 * @example
 *   moveLabel(block, -2) // "Move the end of Base by -2 weeks"
 */
import { formatDate, mondayOf } from '../../engine/dates/dates';
import { type BuildWindow, windowTitle } from '../../engine/season/buildWindows';
import type { GoalTarget } from '../../engine/season/goalTargets';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import type { Block } from '../../engine/types';
import { shortBlockName } from '../shared/phases';
import { countOf } from '../../engine/numbers/shown';

export const noBuildText =
  'No build to show yet. Add a goal race (an A race) and the blocks leading to it in Macro plan; Season then lays the build out week by week.';

export function isBuildDone(window: BuildWindow, today: string): boolean {
  return window.race !== null && window.race.date < today;
}

export function windowStatus(window: BuildWindow, today: string): string {
  if (!window.race) return `from ${formatDate(window.start)}`;
  if (isBuildDone(window, today)) return 'done';
  return mondayOf(today) >= window.start ? 'now' : formatDate(window.race.date);
}

export function windowOptionLabel(window: BuildWindow, today: string): string {
  return `${windowTitle(window)} · ${windowStatus(window, today)}`;
}

export function headTitle(window: BuildWindow): string {
  return window.race ? `Build to ${window.race.name}` : windowTitle(window);
}

const weeksText = (n: number): string => countOf(n, 'week');

export function headLine(window: BuildWindow, weeks: number, goal: GoalTarget | null): string {
  const line = `${weeksText(weeks)} · ${formatDate(window.start)} → ${formatDate(window.end)}`;
  return goal ? `${line} · goal ${goal.label}` : line;
}

export function cardTitle(window: BuildWindow, goal: GoalTarget | null, hasForecast: boolean): string {
  if (!hasForecast || !goal) return 'The build week by week';
  return `Race day if you run this build: ${window.race?.name ?? goal.label}`;
}

/** Why the chart has no forecast rows; empty when it has them. */
export function missingForecastNote(window: BuildWindow, done: boolean, hasForecast: boolean): string {
  if (done) return 'This build is done: the bars and the weeks below show what was planned and what you ran.';
  if (hasForecast) return '';
  if (!window.race) return 'These blocks lead to no goal race yet: add one in Macro plan for a race-day forecast.';
  const needed = window.race.distanceM
    ? 'a goal with a target time for this race (Goals in Macro plan)'
    : "the race's distance (edit the race in Macro plan)";
  return `The race-day forecast needs ${needed}.`;
}

export function barLabel(row: WindowWeek, km: number, editable: boolean): string {
  let label = `Week of ${formatDate(row.weekStart)}: ${km} km planned`;
  if (row.doneKm !== null) label += `, ${row.doneKm} km run`;
  if (row.lighter) label += ', lighter week';
  if (row.race) label += `, ${row.race.name}`;
  return editable ? `${label} (up and down arrows to change)` : label;
}

export function bandTitle(block: Block): string {
  return `${block.name}: ${weeksText(block.weeks)}`;
}

export function edgeLabel(block: Block): string {
  return `Move the end of ${shortBlockName(block)} (left and right arrows)`;
}

/** The undo step's name: "+" before a later end, the plain "-" before an earlier one. */
export function moveLabel(block: Block, weeks: number): string {
  const signed = weeks > 0 ? `+${weeks}` : String(weeks);
  return `Move the end of ${shortBlockName(block)} by ${signed} week${Math.abs(weeks) > 1 ? 's' : ''}`;
}
