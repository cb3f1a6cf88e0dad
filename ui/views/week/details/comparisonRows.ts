/**
 * The "Planned vs done" table and the steps-against-laps table of the activity card, as texts.
 *
 * @example
 *   planVsDoneRows(comparison)[0] → { label: 'Distance', planned: '10 km', done: '8.4 km', difference: '−1.6 km' }
 */
import { roundHalfUp, roundTo } from '../../../engine/numbers/rounding';
import { formatPace, formatPaceRange, zoneLabels } from '../../../engine/paces/paces';
import type { StepGroup, StepResult } from '../../../engine/runAnalysis/laps';
import type { PlanVsActual } from '../../../engine/runAnalysis/planVsRun';
import { formatStepDistance } from '../../../engine/runAnalysis/stepText';
import { formatDurationShort, formatSigned, stepKindLabel } from './detailFormat';

export interface ComparisonRow {
  label: string;
  planned: string;
  done: string;
  difference: string;
}

const km = (value: number) => `${value} km`;

export function planVsDoneRows({ planned, done, qualityZone }: PlanVsActual): ComparisonRow[] {
  const rows: ComparisonRow[] = [
    { label: 'Distance', planned: km(planned.km), done: km(done.km), difference: formatSigned(roundTo(done.km - planned.km, 1), km) },
    {
      label: 'Time',
      planned: formatDurationShort(planned.durationS),
      done: formatDurationShort(done.durationS),
      difference: formatSigned(roundHalfUp(done.durationS - planned.durationS), formatDurationShort),
    },
  ];
  if (planned.qualityS > 0 && done.qualityS !== null) {
    rows.push({
      label: qualityZone ? `${zoneLabels[qualityZone]} pace or faster` : 'Marathon pace or faster',
      planned: formatDurationShort(planned.qualityS),
      done: formatDurationShort(done.qualityS),
      difference: formatSigned(roundHalfUp(done.qualityS - planned.qualityS), formatDurationShort),
    });
  }
  rows.push({
    label: 'Load',
    planned: String(roundHalfUp(planned.load)),
    done: String(done.load),
    difference: formatSigned(roundHalfUp(done.load - planned.load), String),
  });
  return rows;
}

export interface RepChip {
  text: string;
  onTarget: boolean;
  title: string;
}

export interface StepRow {
  quality: boolean;
  label: string;
  planned: string;
  target: string;
  /** A single step's lap pace and verdict; a repeat shows its chips instead. */
  done: { pace: string; verdict: 'on' | 'off' | null; verdictText: string } | null;
  chips: RepChip[] | null;
  /** "3 of 5 on target", for a repeat. */
  onTarget: string | null;
  hr: string;
}

const paceText = (pace: number | null) => (pace === null ? '–' : `${formatPace(pace)}/km`);
const targetText = (result: StepResult | undefined) => (result?.target ? `${formatPaceRange(result.target)}/km` : 'by effort');
const verdictArrow = { fast: ' ↑', slow: ' ↓', on: '' } as const;

function singleRow(step: StepResult): StepRow {
  const offTarget = step.verdict === 'fast' || step.verdict === 'slow';
  return {
    quality: step.kind === 'work',
    label: stepKindLabel(step),
    planned: formatStepDistance(step.plannedM),
    target: targetText(step),
    done: {
      pace: paceText(step.lapPace),
      verdict: step.verdict === null ? null : offTarget ? 'off' : 'on',
      verdictText: offTarget ? ` (${step.verdict})` : '',
    },
    chips: null,
    onTarget: null,
    hr: step.lapHr === null ? '–' : String(roundHalfUp(step.lapHr)),
  };
}

function repChip(rep: StepResult, n: number): RepChip {
  const pace = rep.lapPace === null ? '–' : formatPace(rep.lapPace);
  const offTarget = rep.verdict === 'fast' || rep.verdict === 'slow';
  return {
    text: `${pace}${rep.verdict ? verdictArrow[rep.verdict] : ''}`,
    onTarget: rep.verdict === 'on',
    title: `Rep ${n}: ${pace}/km${offTarget ? ` (${rep.verdict})` : ''}`,
  };
}

function hrRange(reps: readonly StepResult[]): string {
  const rates = reps.flatMap((rep) => (rep.lapHr === null ? [] : [roundHalfUp(rep.lapHr)]));
  return rates.length === 0 ? '–' : `${Math.min(...rates)}–${Math.max(...rates)}`;
}

function repeatRow(group: Extract<StepGroup, { kind: 'repeat' }>): StepRow {
  const first = group.work[0];
  const onCount = group.work.filter((rep) => rep.verdict === 'on').length;
  return {
    quality: true,
    label: `${group.times} × ${first ? stepKindLabel(first) : 'rep'}`,
    planned: first ? formatStepDistance(first.plannedM) : '–',
    target: targetText(first),
    done: null,
    chips: group.work.map((rep, i) => repChip(rep, i + 1)),
    onTarget: `${onCount} of ${group.work.length} on target`,
    hr: hrRange(group.work),
  };
}

export function stepRows(groups: readonly StepGroup[]): StepRow[] {
  return groups.map((group) => (group.kind === 'single' ? singleRow(group.step) : repeatRow(group)));
}
