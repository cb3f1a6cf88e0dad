import { formatHrGuide, hrGuideFor } from '../../../engine/hr/hrGuides';
import { formatPaceRange, zoneLabels, zonePace } from '../../../engine/paces/paces';
import { formatStepDistance, formatStepDuration } from '../../../engine/runAnalysis/stepText';
import type { WorkoutStep } from '../../../engine/types';
import { stepKindLabels } from '../../../engine/workouts/workout';

export interface DetailStepProps {
  step: WorkoutStep;
  vdot: number;
  /** Threshold heart rate in bpm. */
  lthr: number | null;
}

/** One planned step: its kind, amount, zone, target pace and, with a threshold, its heart-rate guide. */
export function DetailStep({ step, vdot, lthr }: DetailStepProps) {
  const isQuality = step.zone !== 'E' && step.zone !== 'jog';
  const amount = step.distanceM !== undefined ? formatStepDistance(step.distanceM) : formatStepDuration(step.durationS ?? 0);
  const byEffort = step.zone === 'hill';
  return (
    <li className={isQuality ? 'detail-step is-quality' : 'detail-step'}>
      <span>{stepKindLabels[step.kind]}</span>
      <span className="num">{amount}</span>
      <span>{zoneLabels[step.zone]}</span>
      <span className="num">{byEffort ? 'by effort' : `${formatPaceRange(zonePace(step.zone, vdot))}/km`}</span>
      <span className="num muted">{lthr !== null && !byEffort ? formatHrGuide(hrGuideFor(step.zone, lthr)) : ''}</span>
    </li>
  );
}
