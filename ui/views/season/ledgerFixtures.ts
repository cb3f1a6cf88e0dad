/**
 * A build for the ledger and panel tests, laid out by the real season model: two weeks outside any block,
 * then the example plan's base, build (a lighter third week, 70 km typed into its fifth, 90 km into its
 * sixth) and taper to the Spring Marathon.
 */
import type { SeasonWeek } from '../../engine/season/seasonWeeks';
import { seasonWeeks } from '../../engine/season/seasonWeeks';
import { type WindowWeek, windowWeeks } from '../../engine/season/windowWeeks';
import type { Plan, WeekEdits } from '../../engine/types';
import { examplePlan, makeContext } from '../../engine/week/weekFixtures';

export const ledgerPlan: Plan = {
  ...examplePlan,
  blocks: examplePlan.blocks.map((block) => (block.id === 'build' ? { ...block, cutbackWeeks: [2], overrides: { '4': 70, '5': 90 } } : block)),
};

export const ledgerContext = makeContext();

const window = { id: 'race:spring', race: examplePlan.races[0], start: '2025-12-22', end: '2026-04-06' };

/** Every past week ran 48 km. */
export function ledgerRows(today: string, editsByWeek: ReadonlyMap<string, WeekEdits> = new Map(), plan = ledgerPlan): WindowWeek[] {
  return windowWeeks(plan, window, today, ledgerContext, editsByWeek, () => 48);
}

export function ledgerFlags(today: string, plan = ledgerPlan): Map<string, SeasonWeek> {
  const weeks = seasonWeeks(plan, window.start, window.end, today, ledgerContext, new Map(), new Map(), new Map());
  return new Map(weeks.map((week) => [week.weekStart, week]));
}

export function rowOf(rows: readonly WindowWeek[], monday: string): WindowWeek {
  const row = rows.find((r) => r.weekStart === monday);
  if (!row) throw new Error(`no row for ${monday}`);
  return row;
}
