/**
 * The load and volume section's range and aggregation: how many days a period shows, how its fitness
 * lines and volume bars are averaged, the weeks of its table and the words its charts use.
 */
import { averageByPeriod, type ChartPeriod, weeklyValuesByPeriod } from '../../charts/periods';
import type { Activity } from '../../engine/activities/activity';
import { daysBetween, mondayOf } from '../../engine/dates/dates';
import { roundHalfUp } from '../../engine/numbers/rounding';
import type { WeekActuals } from '../../engine/model/load';
import type { Block } from '../../engine/types';
import type { LoadSummary } from './loadSummary';

export type LoadPeriodId = '3M' | '6M' | '12M' | '3Y' | '5Y' | 'All';

export const loadChartPeriods: readonly { id: LoadPeriodId; days: number }[] = [
  { id: '3M', days: 91 },
  { id: '6M', days: 182 },
  { id: '12M', days: 365 },
  { id: '3Y', days: 1096 },
  { id: '5Y', days: 1826 },
  { id: 'All', days: Infinity },
];

export const loadLinePeriod: Readonly<Record<LoadPeriodId, ChartPeriod>> = { '3M': 'day', '6M': 'day', '12M': 'day', '3Y': 'week', '5Y': 'month', All: 'month' };
export const volumeBarPeriod: Readonly<Record<LoadPeriodId, ChartPeriod>> = { '3M': 'week', '6M': 'week', '12M': 'week', '3Y': 'month', '5Y': 'quarter', All: 'quarter' };
export const volumePeriodWords: Readonly<Record<ChartPeriod, string>> = {
  day: 'per week',
  week: 'per week',
  month: 'average week, by month',
  quarter: 'average week, by quarter',
};

export interface LoadView {
  linePeriod: ChartPeriod;
  barPeriod: ChartPeriod;
  dates: string[];
  fitness: (number | null)[];
  fatigue: (number | null)[];
  form: (number | null)[];
  runBars: { x: string; value: number }[];
  rideBars: { x: string; value: number }[];
  /** Newest first. */
  tableWeeks: WeekActuals[];
  /** Share of shown points with form above 0, in whole per cent. */
  freshPct: number;
}

export function loadView(summary: LoadSummary, periodId: LoadPeriodId): LoadView {
  const period = loadChartPeriods.find((p) => p.id === periodId) ?? loadChartPeriods[2];
  const n = Math.min(period.days, summary.series.length);
  const shown = summary.series.slice(summary.series.length - n);
  const linePeriod = loadLinePeriod[periodId];
  const barPeriod = volumeBarPeriod[periodId];
  const averaged = averageByPeriod(
    shown.map((point) => point.date),
    [shown.map((point) => point.ctl), shown.map((point) => point.atl), shown.map((point) => point.tsb)],
    linePeriod,
  );
  const [fitness, fatigue, form] = averaged.series;
  const from = shown[0]?.date ?? summary.asOf;
  const bars = (pick: (week: WeekActuals) => number) =>
    weeklyValuesByPeriod(summary.weeks.map((week) => ({ weekStart: week.weekStart, value: pick(week) })), barPeriod, mondayOf(from), mondayOf(summary.asOf));
  const fresh = form.filter((value) => value !== null && value > 0).length;
  return {
    linePeriod,
    barPeriod,
    dates: averaged.dates,
    fitness,
    fatigue,
    form,
    runBars: bars((week) => week.runKm),
    rideBars: bars((week) => week.rideKm),
    tableWeeks: summary.weeks.slice(-Math.ceil(n / 7)).reverse(),
    freshPct: form.length === 0 ? 0 : roundHalfUp((fresh / form.length) * 100),
  };
}

/** Cycling shows when the plan has a ride block or any ride started in the last 365 days. */
export function showsCycling(activities: readonly Activity[], blocks: readonly Block[], asOf: string): boolean {
  if (blocks.some((block) => block.lane === 'ride')) return true;
  return activities.some((a) => a.sport === 'ride' && daysBetween(a.startLocal, asOf) < 365 && a.startLocal.slice(0, 10) <= asOf);
}
