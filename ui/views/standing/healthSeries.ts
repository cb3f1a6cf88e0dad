/**
 * The four recovery trends of the health card (resting heart rate, HRV, sleep, Body Battery) over the
 * shown window, each with its usual-range band, the days that stand out, and the words that sum it up.
 * Bands are computed over all days up to the as-of date and then cut to the window.
 */
import { addDays } from '../../engine/dates/dates';
import { hrvBaselineBand, personalBand, rollingAverage, sleepNeedHours, type HealthBand } from '../../engine/recovery/healthBands';
import type { DailyHealth } from '../../engine/types';
import { indexRuns } from '../../charts/periods';
import { countOf } from '../../engine/numbers/shown';

export interface HealthTrend {
  dates: string[];
  main: (number | null)[];
  /** Single nights behind a rolling mean. */
  context: (number | null)[] | null;
  band: HealthBand;
  marked: number[];
  insight: string;
}

export interface HealthTrends {
  restingHr: HealthTrend;
  hrv: HealthTrend;
  sleep: HealthTrend;
  bodyBattery: HealthTrend;
}

/** True when any day carries something only Garmin gives: an HRV status, its range or Body Battery. */
export function hasGarminHealth(health: readonly DailyHealth[]): boolean {
  return health.some((day) => day.hrvStatus !== null || day.hrvLow !== null || day.bodyBatteryMax !== null);
}

const isNumber = (value: number | null): value is number => value !== null && Number.isFinite(value);

interface Cut {
  /** The window's days with the field and the days before it that a band or mean can still reach. */
  days: DailyHealth[];
  /** The first index inside the window. */
  from: number;
  /** Every day with the field up to asOf, for what carries forward from further back. */
  all: DailyHealth[];
  lead: number;
}

// A personal band reads the 30 values before a day and a rolling mean the 6 before it: no day further
// back changes what the window shows, so ten years of days cost no more than the window.
const reachBack = 30;

function daysWith(health: readonly DailyHealth[], asOf: string, periodDays: number, field: (day: DailyHealth) => number | null): Cut {
  const all = health.filter((day) => day.date <= asOf && isNumber(field(day)));
  const start = addDays(asOf, -periodDays);
  const found = all.findIndex((day) => day.date > start);
  const first = found < 0 ? all.length : found;
  const lead = Math.max(0, first - reachBack);
  return { days: all.slice(lead), from: first - lead, all, lead };
}

const cutBand = (band: HealthBand, lead: number): HealthBand => ({ lower: band.lower.slice(lead), upper: band.upper.slice(lead) });

function trend(cut: Cut, main: (number | null)[], context: (number | null)[] | null, band: HealthBand, isMarked: (i: number) => boolean, insight: (marked: number[]) => string): HealthTrend {
  const slice = <T>(values: readonly T[]) => values.slice(cut.from);
  const marked: number[] = [];
  for (let i = cut.from; i < cut.days.length; i += 1) if (isMarked(i)) marked.push(i - cut.from);
  return {
    dates: slice(cut.days.map((day) => day.date)),
    main: slice(main),
    context: context ? slice(context) : null,
    band: { lower: slice(band.lower), upper: slice(band.upper) },
    marked,
    insight: insight(marked),
  };
}

const above = (value: number | null, bound: number | null) => isNumber(value) && isNumber(bound) && value > bound;
const below = (value: number | null, bound: number | null) => isNumber(value) && isNumber(bound) && value < bound;

export function healthTrends(health: readonly DailyHealth[], asOf: string, periodDays: number, garmin: boolean): HealthTrends {
  const p = periodDays;

  const rhr = daysWith(health, asOf, p, (day) => day.restingHr);
  const rhrValues = rhr.days.map((day) => day.restingHr);
  const rhrBand = personalBand(rhrValues);
  const restingHr = trend(rhr, rhrValues, null, rhrBand, (i) => above(rhrValues[i], rhrBand.upper[i]), (marked) =>
    marked.length > 0 ? `Above your usual range on ${countOf(marked.length, 'day')} in the last ${p} days` : `Within your usual range for the last ${p} days`,
  );

  const hrvCut = daysWith(health, asOf, p, (day) => day.hrvNight);
  const nights = hrvCut.days.map((day) => day.hrvNight);
  const weekly = hrvCut.days.map((day) => day.hrvWeekly ?? day.hrvNight);
  const hrvBand = garmin ? cutBand(hrvBaselineBand(hrvCut.all), hrvCut.lead) : personalBand(nights);
  const rangeWords = garmin ? "Garmin's balanced range" : 'your usual range';
  const hrv = trend(hrvCut, weekly, nights, hrvBand, (i) => below(weekly[i], hrvBand.lower[i]), (marked) =>
    marked.length > 0
      ? `7-day average below ${rangeWords} in ${countOf(indexRuns(marked).length, 'period')} (${countOf(marked.length, 'day')}) in the last ${p} days`
      : `7-day average inside ${rangeWords} for the last ${p} days`,
  );

  const [low, high] = sleepNeedHours;
  const sleepCut = daysWith(health, asOf, p, (day) => day.sleepS);
  const hours = sleepCut.days.map((day) => (day.sleepS as number) / 3600);
  const sleepMean = rollingAverage(hours);
  const sleepBand = { lower: hours.map(() => low), upper: hours.map(() => high) };
  const sleep = trend(sleepCut, sleepMean, hours, sleepBand, (i) => below(sleepMean[i], low), (marked) =>
    marked.length > 0
      ? `7-day average under ${low} h in ${countOf(indexRuns(marked).length, 'period')} (${countOf(marked.length, 'day')}) in the last ${p} days`
      : `7-day average within ${low}–${high} h for the last ${p} days`,
  );

  const bbCut = daysWith(health, asOf, p, (day) => day.bodyBatteryMax);
  const mornings = bbCut.days.map((day) => day.bodyBatteryMax);
  const bbRaw = personalBand(mornings);
  const clamp100 = (value: number | null) => (value === null ? null : Math.min(100, Math.max(0, value)));
  const bbBand = { lower: bbRaw.lower.map(clamp100), upper: bbRaw.upper.map(clamp100) };
  const bodyBattery = trend(bbCut, mornings, null, bbBand, (i) => below(mornings[i], bbBand.lower[i]), (marked) =>
    marked.length > 0
      ? `Below your usual range on ${countOf(marked.length, 'morning')} in the last ${p} days`
      : `Within your usual range for the last ${p} mornings`,
  );

  return { restingHr, hrv, sleep, bodyBattery };
}
