/**
 * Layout of the overview card's two bar charts: running km week by week split by intensity, and the
 * week's running minutes day by day split by what they train.
 *
 * @example
 *   weekKmLayout(place, 360).bars[6].segments → the current week's easy, moderate and hard parts
 */
import type { FocusDay, WeekFocus } from '../../../engine/intensityClasses/weekFocus';
import { type IntensityBand, type IntensityMix, type QualityClass } from '../../../engine/model/intensity';
import { clamp, roundHalfUp } from '../../../engine/numbers/rounding';
import type { Session } from '../../../engine/types';
import { formatDate } from '../../../engine/dates/dates';
import { weekdayShortNames } from '../../shared/dayTexts';
import { fitLabel, formatClassMinutes, type StripWeek, type WeekPlace } from './weekPlace';

export const weekKmFrame = { height: 140, top: 18, bottom: 30, left: 4, right: 4 } as const;
export const dayMinutesFrame = { height: 130, top: 16, bottom: 22, left: 4, right: 4 } as const;
const plotHeight = 92;

export interface BarSegment {
  key: string;
  y: number;
  height: number;
}

function stack<K extends string>(keys: readonly K[], values: Record<K, number>, total: number, bottom: number, height: number, gapTop: boolean) {
  const present = keys.filter((key) => values[key] > 0);
  let y = bottom;
  return present.map((key, index): BarSegment & { key: K } => {
    const full = (values[key] / total) * height;
    const isTop = index === present.length - 1;
    const drawn = Math.max(0.5, gapTop || !isTop ? full - 1 : full);
    y -= full;
    return { key, y: y + (full - drawn), height: drawn };
  });
}

export type MixKey = IntensityBand | 'unknown';
const mixOrder: readonly MixKey[] = ['easy', 'moderate', 'hard', 'unknown'];
export const mixMinutes = (mix: IntensityMix) => mix.easy + mix.moderate + mix.hard + mix.unknown;

export interface WeekKmBar {
  week: StripWeek;
  slotLeft: number;
  slotWidth: number;
  x: number;
  width: number;
  top: number;
  current: boolean;
  /** Empty for a week with km but no mix minutes: one plain bar from `top`. */
  segments: (BarSegment & { key: MixKey })[];
}

export interface BlockRun {
  name: string;
  x1: number;
  x2: number;
  label: string | null;
}

export function weekKmLayout(place: WeekPlace, weekStart: string, width: number) {
  const { top, left, right } = weekKmFrame;
  const slotWidth = (width - left - right) / Math.max(1, place.strip.length);
  const barWidth = clamp(slotWidth - 4, 2, 22);
  const scaleTop = Math.max(10, ...place.strip.map((week) => week.runKm));
  const bottom = top + plotHeight;
  const bars = place.strip.map((week, i): WeekKmBar => {
    const slotLeft = left + i * slotWidth;
    const height = (week.runKm / scaleTop) * plotHeight;
    const total = mixMinutes(week.mix);
    return {
      week,
      slotLeft,
      slotWidth,
      x: slotLeft + (slotWidth - barWidth) / 2,
      width: barWidth,
      top: bottom - height,
      current: week.weekStart === weekStart,
      segments: total > 0 && height > 0 ? stack(mixOrder, week.mix, total, bottom, height, false) : [],
    };
  });
  return { bars, bottom, blockRuns: blockRuns(bars, left + place.strip.length * slotWidth) };
}

function blockRuns(bars: readonly WeekKmBar[], end: number): BlockRun[] {
  const runs: { name: string; first: number; last: number }[] = [];
  bars.forEach((bar, i) => {
    const name = bar.week.blockName;
    const previous = runs[runs.length - 1];
    if (name !== null && previous && previous.name === name && previous.last === i - 1) previous.last = i;
    else if (name !== null) runs.push({ name, first: i, last: i });
  });
  return runs.map((run, i) => {
    const startX = bars[run.first].slotLeft;
    const nextStart = i + 1 < runs.length ? bars[runs[i + 1].first].slotLeft : end;
    const lastSlot = bars[run.last];
    return { name: run.name, x1: startX + 2, x2: lastSlot.slotLeft + lastSlot.slotWidth - 2, label: fitLabel(run.name, nextStart - 4 - (startX + 2)) };
  });
}

const dayOrder: readonly QualityClass[] = ['endurance', 'marathon', 'threshold', 'speed'];
export const trainingMinutes = (day: FocusDay) => dayOrder.reduce((sum, key) => sum + day.minutes[key], 0);

/** A session's minutes as every text shows them, its card's included: its duration rounded once. */
export const shownSessionMinutes = (session: Session) => roundHalfUp(session.durationS / 60);

/**
 * The whole minutes a day's texts show: its training runs and its race, each the sum of its sessions'
 * shown minutes. A workout's step minutes can sit a fraction under the session's whole-second duration,
 * and rounding the two apart would write one session as "1 h 06" above its own row of "1 h 07".
 */
export function dayShownMinutes(day: FocusDay): { training: number; race: number } {
  const runs = day.sessions.filter((session) => session.sport === 'run');
  const sum = (sessions: readonly Session[]) => sessions.reduce((total, session) => total + shownSessionMinutes(session), 0);
  return { training: sum(runs.filter((session) => session.type !== 'race')), race: sum(runs.filter((session) => session.type === 'race')) };
}

export interface DayBar {
  day: FocusDay;
  columnLeft: number;
  columnWidth: number;
  x: number;
  width: number;
  top: number;
  segments: (BarSegment & { key: QualityClass })[];
  /** The race drawn above the bar, when the day has one: as wide as its labels, within its column. */
  race: { x: number; width: number; y: number; height: number; dashed: boolean } | null;
}

/** The box's two labels ("Race" and its minutes) in the mono face at 10 px, 6 px a character, 2 px clear each side. */
function raceLabelWidth(day: FocusDay): number {
  const characters = Math.max('Race'.length, formatClassMinutes(dayShownMinutes(day).race).length);
  return characters * 6 + 4;
}

export function dayMinutesLayout(focus: WeekFocus, width: number) {
  const { top, left, right } = dayMinutesFrame;
  const columnWidth = (width - left - right) / 7;
  const barWidth = Math.min(columnWidth - 10, 44);
  const scaleTop = Math.max(45, ...focus.days.map(trainingMinutes)) * 1.15;
  const bottom = top + plotHeight;
  const bars = focus.days.map((day, i): DayBar => {
    const columnLeft = left + i * columnWidth;
    const training = trainingMinutes(day);
    const height = (training / scaleTop) * plotHeight;
    const barTop = bottom - height;
    const raceMin = day.minutes.race;
    const raceHeight = Math.min((raceMin / scaleTop) * plotHeight, barTop - top);
    return {
      day,
      columnLeft,
      columnWidth,
      x: columnLeft + (columnWidth - barWidth) / 2,
      width: barWidth,
      top: barTop,
      segments: training > 0 ? stack(dayOrder, day.minutes, training, bottom, height, true) : [],
      race: raceMin > 0 ? raceBox(day, columnLeft, columnWidth, barWidth, { y: barTop - raceHeight, height: raceHeight, dashed: raceMin > scaleTop }) : null,
    };
  });
  return { bars, bottom };
}

function raceBox(day: FocusDay, columnLeft: number, columnWidth: number, barWidth: number, box: { y: number; height: number; dashed: boolean }) {
  const width = Math.min(columnWidth - 2, Math.max(barWidth, raceLabelWidth(day)));
  return { x: columnLeft + (columnWidth - width) / 2, width, ...box };
}

/** The session a click on a day opens: the longest that is not a commute (the earlier on a tie), else the first. */
export function mainSessionOf(sessions: readonly Session[]): Session | null {
  let main: Session | null = null;
  for (const session of sessions) {
    if (session.type !== 'commute' && (main === null || session.durationS > main.durationS)) main = session;
  }
  return main ?? sessions[0] ?? null;
}

/** The km chart as text, for its accessible label: every week's km, this week and the races named. */
export function weekKmChartLabel(strip: readonly StripWeek[], weekStart: string): string {
  const weeks = strip.map((week) => {
    let text = `${formatDate(week.weekStart)} ${roundHalfUp(week.runKm)} km`;
    if (week.weekStart === weekStart) text += ' (this week)';
    if (week.raceName) text += `, race ${week.raceName}`;
    return text;
  });
  return `Running km around this week, by intensity: ${weeks.join('; ')}`;
}

/** The minutes chart as text, for its accessible label: each day's running minutes, races included. */
export function dayMinutesChartLabel(focus: WeekFocus): string {
  const days = focus.days.map((day, i) => {
    const { training, race } = dayShownMinutes(day);
    return `${weekdayShortNames[i]} ${formatClassMinutes(training + race)}`;
  });
  return `Minutes per day by what they train: ${days.join(', ')}`;
}
