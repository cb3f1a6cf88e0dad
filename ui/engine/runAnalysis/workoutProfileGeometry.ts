/**
 * The numbers behind the workout profile: each planned step as a bar whose height is its speed (taller
 * is faster), a lighter band over it from the zone's slow to its fast pace, and the labels that name the
 * key paces. The horizontal axis is time in minutes or distance in km. Hill steps are run by effort, as
 * the step list says: their bar has no pace band, and their label and readout say "by effort", no pace.
 *
 * @example
 *   workoutProfile(workoutTimeline(workout, 50), 'time', 800, 200, 'var(--phase-specific)').bars[0].x === 12
 */
import { formatHrGuide, hrGuideFor } from '../hr/hrGuides';
import { niceTicks } from '../numbers/ticks';
import { roundTo } from '../numbers/rounding';
import { formatPaceRange, zoneLabels } from '../paces/paces';
import { stepKindLabels, type TimelineStep } from '../workouts/workout';
import { type Readout, type ReadoutRow, shortClock } from './runChartGeometry';
import { formatStepDistance, formatStepDuration, workoutZoneLabels } from './stepText';

export type ProfileAxis = 'time' | 'distance';

export const workoutProfileMargins = { top: 40, right: 12, bottom: 24, left: 12 } as const;
const bandOpacity = 0.4;
const labelRise = 20;
/** A label starting this close to the right edge is right-aligned so that it stays inside. */
const labelEdgeRoom = 120;

export interface ProfileLabel {
  x: number;
  y: number;
  anchor: 'start' | 'end';
  lines: [string, string];
}

export interface ProfileBar {
  index: number;
  x: number;
  width: number;
  /** The bar runs from `barTop` down to the baseline; the band from `bandTop` to `barTop`. */
  barTop: number;
  bandTop: number;
  /** 0 for a step run by effort: it has no pace range to show. */
  bandHeight: number;
  bandOpacity: number;
  color: string;
  label: ProfileLabel | null;
}

export interface WorkoutProfile {
  baseline: number;
  bars: ProfileBar[];
  ticks: { value: number; x: number; text: string }[];
}

const speedOf = (paceS: number) => 1000 / paceS;
const isEasy = (step: TimelineStep) => step.zone === 'E' || step.zone === 'jog';
const byEffort = (step: TimelineStep) => step.zone === 'hill';

function spanOf(step: TimelineStep, axis: ProfileAxis): { start: number; length: number } {
  return axis === 'time'
    ? { start: step.startS / 60, length: step.durationS / 60 }
    : { start: step.startM / 1000, length: step.distanceM / 1000 };
}

/** The first of the longest easy steps carries the one "Easy" label. */
function longestEasyIndex(segments: readonly TimelineStep[]): number | null {
  let longest: TimelineStep | null = null;
  for (const step of segments) {
    if (step.zone === 'E' && (longest === null || step.durationS > longest.durationS)) longest = step;
  }
  return longest?.index ?? null;
}

const paceLine = (step: TimelineStep) => (byEffort(step) ? 'by effort' : `${formatPaceRange(step.pace)}/km`);

function labelLines(step: TimelineStep, easyIndex: number | null): [string, string] | null {
  if (step.zone === 'jog') return null;
  if (step.zone === 'E') return step.index === easyIndex ? ['Easy', paceLine(step)] : null;
  if (step.round && step.round.n > 1) return null;
  const amount = formatStepDistance(step.distanceM);
  const first = step.round ? `${step.round.of}× ${amount}` : amount;
  return [first, `${workoutZoneLabels[step.zone]} ${paceLine(step)}`];
}

export function workoutProfile(
  segments: readonly TimelineStep[],
  axis: ProfileAxis,
  width: number,
  height: number,
  color: string,
): WorkoutProfile {
  const { top, right, bottom, left } = workoutProfileMargins;
  const baseline = height - bottom;
  if (segments.length === 0) return { baseline, bars: [], ticks: [] };
  const innerWidth = Math.max(1, width - left - right);
  const innerHeight = baseline - top;
  const lastSpan = spanOf(segments[segments.length - 1], axis);
  const end = lastSpan.start + lastSpan.length;
  const xOf = (value: number) => left + (value / (end || 1)) * innerWidth;
  const speeds = segments.flatMap((step) => [speedOf(step.pace.slow), speedOf(step.pace.fast)]);
  const low = 0.8 * Math.min(...speeds);
  const high = 1.02 * Math.max(...speeds);
  const yOf = (speed: number) => top + innerHeight * (1 - (speed - low) / (high - low || 1));
  const easyIndex = longestEasyIndex(segments);

  const bars = segments.map((step): ProfileBar => {
    const span = spanOf(step, axis);
    const x = xOf(span.start);
    const barWidth = Math.max(1, xOf(span.start + span.length) - x - 1);
    const barTop = yOf(speedOf(step.pace.slow));
    const bandTop = byEffort(step) ? barTop : yOf(speedOf(step.pace.fast));
    const lines = labelLines(step, easyIndex);
    const nearEdge = x >= width - labelEdgeRoom;
    return {
      index: step.index,
      x,
      width: barWidth,
      barTop,
      bandTop,
      bandHeight: byEffort(step) ? 0 : Math.max(1, barTop - bandTop),
      bandOpacity,
      color: isEasy(step) ? 'var(--context)' : color,
      label: lines && { x: nearEdge ? x + barWidth : x, y: bandTop - labelRise, anchor: nearEdge ? 'end' : 'start', lines },
    };
  });

  const count = Math.max(3, Math.min(8, Math.floor(width / 90)));
  const unit = axis === 'time' ? '′' : ' km';
  const ticks = niceTicks(0, end, count)
    .filter((value) => value <= end)
    .map((value) => ({ value, x: xOf(value), text: `${value}${unit}` }));
  return { baseline, bars, ticks };
}

/** The hovered step: its kind (and round), zone and pace, the heart-rate guide, amount and start. */
export function workoutProfileReadout(step: TimelineStep, lthr?: number | null): Readout {
  const title = `${stepKindLabels[step.kind]}${step.round ? ` · round ${step.round.n} of ${step.round.of}` : ''}`;
  const rows: ReadoutRow[] = [{ label: zoneLabels[step.zone], value: paceLine(step) }];
  if (lthr && !byEffort(step)) rows.push({ label: 'Heart rate', value: formatHrGuide(hrGuideFor(step.zone, lthr)) });
  rows.push(
    { label: 'Distance', value: formatStepDistance(step.distanceM) },
    { label: 'Time', value: formatStepDuration(step.durationS) },
    { label: 'Starts at', value: `${shortClock(step.startS)} · ${roundTo(step.startM / 1000, 1).toFixed(1)} km`, muted: true },
  );
  return { title, rows };
}
