import { useMemo, useState } from 'react';
import { GarminCredit } from '../../charts/GarminCredit';
import type { Activity } from '../../engine/activities/activity';
import { formatTime } from '../../engine/dates/durations';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import { shapeWindow } from '../../engine/shape/marathonShape';
import type { GoalNeeds } from '../../engine/shape/predictions';
import type { Block } from '../../engine/types';
import { MethodLink } from '../../methods/MethodLink';
import { sharedTrainingProfile } from './sharedProfile';
import { ProfileRow } from './ProfileRow';
import { countOf } from '../../engine/numbers/shown';

export const profilePeriods = [
  { id: '3M', days: 91 },
  { id: '6M', days: 182 },
] as const;

export interface TrainingProfileCardProps {
  activities: readonly Activity[];
  metrics: ReadonlyMap<string, ActivityMetrics>;
  pending: number;
  goal: GoalNeeds | null;
  goalLabel: string;
  goalTimeS: number | null;
  asOf: string;
  blocks: readonly Block[];
}

export function TrainingProfileCard({ activities, metrics, pending, goal, goalLabel, goalTimeS, asOf, blocks }: TrainingProfileCardProps) {
  const [periodId, setPeriodId] = useState<string>('3M');
  const days = profilePeriods.find((p) => p.id === periodId)?.days ?? 91;
  const profile = useMemo(
    () => (goal ? sharedTrainingProfile(activities, metrics, asOf, days, goal, shapeWindow(blocks, asOf).days) : null),
    [activities, metrics, asOf, days, goal, blocks],
  );
  if (!goal || !profile) {
    return (
      <section className="card profile-card">
        <div className="chart-title">Training profile</div>
        <p className="muted">Add a goal (Macro plan → Goals) to compare your training with it.</p>
      </section>
    );
  }
  const { limiter } = profile;
  const garminMetrics = activities.some((a) => a.source === 'garmin' && metrics.has(a.id));
  return (
    <section className="card profile-card">
      <div className="card-head">
        <div>
          <div className="chart-title">
            Training profile vs “{goalLabel}”{goalTimeS !== null && ` (${formatTime(goalTimeS)})`}
          </div>
          <div className="chart-insight">
            {limiter ? (
              <MethodLink method="profile">
                Weakest area: {limiter.label.toLowerCase()}, at {limiter.pct} % of goal level
              </MethodLink>
            ) : (
              'Not enough data yet'
            )}
          </div>
          <div className="chart-subtitle">
            Best efforts and drift from your activity files, last {days} days · efforts inside training runs are rarely all-out, so speed and threshold are
            lower bounds (heuristics){pending > 0 && ` · analysing ${countOf(pending, 'more activity file', 'more activity files')}…`}
          </div>
        </div>
        <div className="seg-group" role="group" aria-label="Profile window">
          {profilePeriods.map((p) => (
            <button key={p.id} type="button" className={p.id === periodId ? 'seg active' : 'seg'} aria-pressed={p.id === periodId} onClick={() => setPeriodId(p.id)}>
              {p.id}
            </button>
          ))}
        </div>
      </div>
      {limiter && <div className="banner banner-warning">Suggestion: {limiter.advice}</div>}
      <div className="profile-rows">
        {profile.items.map((item) => (
          <ProfileRow key={item.area} item={item} limiter={item === limiter} isKey={profile.key.includes(item.area)} />
        ))}
      </div>
      <p className="muted small">
        {countOf(profile.runsWithMetrics, 'run')} analysed
        {profile.runsWithoutMetrics > 0 && `, ${profile.runsWithoutMetrics} without an activity file`}. 100 % = what “{goalLabel}” needs.
      </p>
      {profile.runsWithMetrics > 0 && garminMetrics && <GarminCredit what="Activity files" />}
    </section>
  );
}
