import { useMemo } from 'react';
import type { Activity } from '../../engine/activities/activity';
import type { ReferenceResult } from '../../engine/model/fitness';
import type { GoalTarget } from '../../engine/season/goalTargets';
import type { Block, FitnessTest, Race, Settings } from '../../engine/types';
import type { ActivityMetricsState } from '../../engine/viewInputs';
import type { NextKeySession } from '../../engine/week/nextKeySession';
import { formatDate } from '../../engine/dates/dates';
import { formatTime } from '../../engine/dates/durations';
import { formatWhole } from '../../charts/format';
import { changeMark } from '../../engine/numbers/shown';
import { shapeWindow } from '../../engine/shape/marathonShape';
import type { GoalNeeds } from '../../engine/shape/predictions';
import { MethodLink } from '../../methods/MethodLink';
import { sharedTrainingProfile } from './sharedProfile';
import { glanceEstimate, manualShapeFactor, rangeText, viewMaxHr } from './glance';
import { shownFormLabel } from './loadSummary';
import { useShape } from './useShape';

export interface GlanceCardProps {
  metrics: ActivityMetricsState;
  activities: readonly Activity[];
  settings: Settings;
  asOf: string;
  tests: readonly FitnessTest[];
  races: readonly Race[];
  blocks: readonly Block[];
  reference: ReferenceResult | null;
  goal: GoalTarget | null;
  nextKey: NextKeySession | null;
  onOpenWeek: (date: string) => void;
  needs: GoalNeeds | null;
  fitness: { now: number; delta: number; form: number };
  /** Scrolls to a section of the view. */
  onSection: (id: string) => void;
}

export function GlanceCard(props: GlanceCardProps) {
  const { activities, tests, races, reference, settings, goal, asOf, blocks, needs, fitness, nextKey, onOpenWeek, metrics, onSection } = props;
  const shape = useShape({ activities, tests, races, reference, hrMax: viewMaxHr(settings), manualFactor: manualShapeFactor(settings), goal, asOf, blocks });
  const profile = useMemo(
    () => (needs ? sharedTrainingProfile(activities, metrics.metrics, asOf, 91, needs, shapeWindow(blocks, asOf).days) : null),
    [activities, metrics.metrics, asOf, needs, blocks],
  );
  const estimate = glanceEstimate(shape, goal);
  const limiter = profile?.limiter ?? null;
  const change = changeMark(fitness.delta);
  return (
    <section className="card glance" aria-label="At a glance">
      <div className="glance-items">
        <div className="glance-item">
          <div className="tile-label">Goal</div>
          {goal ? (
            <>
              <div className="glance-value">
                <b>{goal.label}</b>
              </div>
              <div className="tile-note">
                {formatTime(goal.targetTimeS)}
                {goal.date && ` · ${formatDate(goal.date)}`}
              </div>
            </>
          ) : (
            <div className="tile-note">No goal yet: add one in Macro plan</div>
          )}
        </div>
        <button type="button" className="glance-item" onClick={() => onSection('sec-shape')}>
          <div className="tile-label">{estimate.distanceName} estimate</div>
          {estimate.range ? (
            <>
              <div className="glance-value">
                <b>
                  {rangeText(estimate.range.lo, estimate.range.hi)}
                </b>
              </div>
              <div className="tile-note">
                most likely {estimate.range.likely}
                {estimate.gap &&
                  (estimate.gap.onTrack ? <span className="delta-up"> · on track</span> : <span className="warn-text"> · {estimate.gap.text} to find</span>)}
              </div>
            </>
          ) : (
            <div className="tile-note">Needs runs with heart rate</div>
          )}
        </button>
        <button type="button" className="glance-item" onClick={() => onSection('sec-load')}>
          <div className="tile-label">Fitness</div>
          <div className="glance-value">
            <b>{formatWhole(fitness.now)}</b>{' '}
            <span className={change.direction === 'same' ? undefined : `delta-${change.direction}`}>{change.text}</span>
          </div>
          <div className="tile-note">vs 6 weeks ago · form {shownFormLabel(fitness.form).label.toLowerCase()}</div>
        </button>
        <button type="button" className="glance-item" onClick={() => onSection('sec-profile')}>
          <div className="tile-label">What limits you</div>
          {limiter ? (
            <>
              <div className="glance-value">
                <b>{limiter.label}</b>
              </div>
              <div className="tile-note">{limiter.pct} % of the goal's level</div>
            </>
          ) : (
            <div className="tile-note">{goal ? 'Not enough data yet' : 'Needs a goal'}</div>
          )}
        </button>
        <button type="button" className="glance-item" disabled={!nextKey} onClick={() => nextKey && onOpenWeek(nextKey.date)}>
          <div className="tile-label">Next key session</div>
          {nextKey ? (
            <>
              <div className="glance-value">
                <b>{nextKey.title}</b>
              </div>
              <div className="tile-note">{formatDate(nextKey.date)}</div>
            </>
          ) : (
            <div className="tile-note">Nothing planned in the next two weeks</div>
          )}
        </button>
      </div>
      <div className="glance-foot small">
        <MethodLink method="marathon-estimate">How the estimate works</MethodLink>
      </div>
    </section>
  );
}
