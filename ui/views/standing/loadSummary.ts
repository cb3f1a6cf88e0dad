/**
 * Where the athlete's load stands: the daily fitness, fatigue and form series since the first activity,
 * every week's totals, the last four completed weeks' averages and the biggest running week of the last
 * sixteen, plus the words the readiness tiles use for form.
 *
 * @example
 *   formLabel(5.1) → { label: 'Fresh', tone: 'good' }; formLabel(-10) → { label: 'Neutral', tone: 'neutral' }
 */
import type { Activity } from '../../engine/activities/activity';
import { addDays, mondayOf } from '../../engine/dates/dates';
import { fitnessSeries, type LoadPoint, weeklyActuals, type WeekActuals } from '../../engine/model/load';
import { roundHalfUp } from '../../engine/numbers/rounding';
import { formatDecimals } from '../../engine/numbers/shown';

export interface LoadSummary {
  asOf: string;
  today: LoadPoint;
  /** The fitness and fatigue today's form is worked out from: yesterday's, as they stood before today. */
  formFrom: { ctl: number; atl: number };
  ctl6wAgo: number;
  avg4w: { runKm: number; rideKm: number; hours: number };
  peakRunWeek: WeekActuals | null;
  series: LoadPoint[];
  weeks: WeekActuals[];
}

const emptyWeek = (weekStart: string): WeekActuals => ({ weekStart, runKm: 0, rideKm: 0, hours: 0, load: 0 });

/** One week per Monday from the week of `from` while not after `to`; weeks without totals are zeros. */
export function weeklySeries(weeks: readonly WeekActuals[], from: string, to: string): WeekActuals[] {
  const byMonday = new Map(weeks.map((week) => [week.weekStart, week]));
  const series: WeekActuals[] = [];
  for (let monday = mondayOf(from); monday <= to; monday = addDays(monday, 7)) series.push(byMonday.get(monday) ?? emptyWeek(monday));
  return series;
}

const sixWeeks = 42;

export function loadSummary(activities: readonly Activity[], asOf: string): LoadSummary | null {
  if (activities.length === 0) return null;
  // Activities dated only after today (a file can give them) leave nothing done yet: the series is today's
  // zeros, not empty, so that the view still stands.
  const firstActivity = activities[0].startLocal.slice(0, 10);
  const first = firstActivity < asOf ? firstActivity : asOf;
  const series = fitnessSeries(activities, first, asOf);
  if (series.length === 0) return null;
  const weeks = weeklySeries(weeklyActuals(activities), first, asOf);
  const thisMonday = mondayOf(asOf);
  const completed = weeks.filter((week) => week.weekStart < thisMonday);
  const lastFour = completed.slice(-4);
  const divisor = Math.max(1, lastFour.length);
  const sum = (pick: (week: WeekActuals) => number) => lastFour.reduce((total, week) => total + pick(week), 0) / divisor;
  const peakRunWeek = completed.slice(-16).reduce<WeekActuals | null>((peak, week) => (peak === null || week.runKm > peak.runKm ? week : peak), null);
  const today = series[series.length - 1];
  const yesterday = series.length > 1 ? series[series.length - 2] : { ctl: 0, atl: 0 };
  return {
    asOf,
    today,
    formFrom: { ctl: yesterday.ctl, atl: yesterday.atl },
    ctl6wAgo: series[Math.max(0, series.length - 1 - sixWeeks)].ctl,
    avg4w: { runKm: sum((w) => w.runKm), rideKm: sum((w) => w.rideKm), hours: sum((w) => w.hours) },
    peakRunWeek,
    series,
    weeks,
  };
}

export type Tone = 'good' | 'neutral' | 'warning' | 'critical';

export function formLabel(form: number): { label: string; tone: Tone } {
  if (form > 5) return { label: 'Fresh', tone: 'good' };
  if (form >= -10) return { label: 'Neutral', tone: 'neutral' };
  if (form >= -30) return { label: 'Productive load', tone: 'warning' };
  return { label: 'High fatigue', tone: 'critical' };
}

/**
 * The label of a form value as the page writes it (whole numbers): a form of −10.4 reads "−10", so it is
 * labelled as −10 is, "Neutral", never "−10 Productive load".
 */
export function shownFormLabel(form: number): { label: string; tone: Tone } {
  return formLabel(roundHalfUp(form));
}

export const standingSections = [
  { id: 'sec-readiness', label: 'Readiness' },
  { id: 'sec-shape', label: 'Shape & race' },
  { id: 'sec-profile', label: 'Profile' },
  { id: 'sec-recovery', label: 'Recovery' },
  { id: 'sec-load', label: 'Load & volume' },
] as const;

export type StandingSection = (typeof standingSections)[number];

/** The sections drawn: Recovery only when the health card has days to show, so no heading stands empty. */
export function shownSections(withRecovery: boolean): readonly StandingSection[] {
  return withRecovery ? standingSections : standingSections.filter((section) => section.id !== 'sec-recovery');
}

/**
 * The Form card's numbers: the fitness and fatigue today's form comes from, to a tenth, and the form worked
 * out from those shown tenths, so the relation the card writes always adds up ("141.4 − 111.6 = 29.8").
 * Each rounded to a whole number on its own, they would not ("141 − 112 = 30").
 */
export function formFormulaValues(formFrom: { ctl: number; atl: number }): { ctl: string; atl: string; tsb: string } {
  const ctlTenths = roundHalfUp(formFrom.ctl * 10);
  const atlTenths = roundHalfUp(formFrom.atl * 10);
  const tenths = (value: number) => formatDecimals(value / 10, 1);
  return { ctl: tenths(ctlTenths), atl: tenths(atlTenths), tsb: tenths(ctlTenths - atlTenths) };
}
