import { type ReactNode, useEffect, useMemo, useState } from 'react';
import type { Activity } from '../../engine/activities/activity';
import type { ReferenceResult } from '../../engine/model/fitness';
import type { GoalTarget } from '../../engine/season/goalTargets';
import { goalNeeds } from '../../engine/shape/predictions';
import type { Block, DailyHealth, FitnessTest, Race, Settings } from '../../engine/types';
import type { NextKeySession } from '../../engine/week/nextKeySession';
import type { ActivityMetricsState } from '../../shell/metrics/useActivityMetrics';
import { GlanceCard } from './GlanceCard';
import { manualShapeFactor, viewMaxHr } from './glance';
import { HealthCard } from './HealthCard';
import { LoadSection } from './LoadSection';
import { showsCycling } from './loadSection';
import { loadSummary } from './loadSummary';
import { rememberLast } from './rememberLast';
import { ReadinessTiles } from './ReadinessTiles';
import { SectionNav } from './SectionNav';
import { ShapeCard } from './ShapeCard';
import { TrainingProfileCard } from './TrainingProfileCard';

// Shown again with the same activities, the view reads the same summary.
const sharedLoadSummary = rememberLast(loadSummary);
// The root hands a new goal object on every render: the needs stay the same object while its numbers do.
const sharedGoalNeeds = rememberLast(goalNeeds);

export interface StandingViewProps {
  metrics: ActivityMetricsState;
  activities: readonly Activity[];
  /** With `hr_max` filled in from the measured maximum, or "190", when it is empty. */
  settings: Settings;
  asOf: string;
  health: readonly DailyHealth[];
  tests: readonly FitnessTest[];
  races: readonly Race[];
  blocks: readonly Block[];
  reference: ReferenceResult | null;
  goal: GoalTarget | null;
  marathonGoal: GoalTarget | null;
  nextKey: NextKeySession | null;
  onOpenWeek: (date: string) => void;
  fitnessSlot: ReactNode;
}

function Heading({ id, children }: { id: string; children: ReactNode }) {
  return (
    <h2 id={id} className="section-heading">
      {children}
    </h2>
  );
}

/**
 * The view's frame. On its first frame the cards below the first screen are left for the browser to skip
 * (standing.css), so the view paints without laying them out; right after that frame they are laid out
 * like the rest, so scrolling and the section buttons meet their real heights. Its children are the same
 * elements when it drops the class, so that render touches nothing inside.
 */
function StandingFrame({ children }: { children: ReactNode }) {
  const [firstFrame, setFirstFrame] = useState(true);
  useEffect(() => {
    let timer: number | undefined;
    const frame = requestAnimationFrame(() => {
      timer = window.setTimeout(() => setFirstFrame(false));
    });
    return () => {
      cancelAnimationFrame(frame);
      window.clearTimeout(timer);
    };
  }, []);
  return <div className={firstFrame ? 'view standing first-frame' : 'view standing'}>{children}</div>;
}

/** "Where I stand": how the athlete stands today, from readiness to shape, profile, recovery and load. */
export function StandingView(props: StandingViewProps) {
  const { activities, settings, asOf, health = [], tests, races, blocks = [], reference, goal, marathonGoal, metrics, fitnessSlot } = props;
  const summary = useMemo(() => sharedLoadSummary(activities, asOf), [activities, asOf]);
  const needs = goal ? sharedGoalNeeds(goal.targetTimeS, goal.distanceM) : null;
  const cycling = useMemo(() => showsCycling(activities, blocks, asOf), [activities, blocks, asOf]);
  const fromGarmin = useMemo(() => activities.some((activity) => activity.source === 'garmin'), [activities]);
  if (!summary) return null;
  const fitness = { now: summary.today.ctl, delta: summary.today.ctl - summary.ctl6wAgo, form: summary.today.tsb };
  return (
    <StandingFrame>
      {reference && <GlanceCard {...props} health={health} blocks={blocks} needs={needs} fitness={fitness} />}
      <SectionNav />
      <Heading id="sec-readiness">Readiness</Heading>
      <div className="tiles readiness-tiles">
        <ReadinessTiles summary={summary} cycling={cycling} />
      </div>
      <HealthCard health={health} asOf={asOf} part="tiles" />
      <Heading id="sec-shape">Shape &amp; race</Heading>
      {reference && (
        <ShapeCard
          activities={activities}
          tests={tests}
          races={races}
          reference={reference}
          hrMax={viewMaxHr(settings)}
          manualFactor={manualShapeFactor(settings)}
          goal={marathonGoal}
          asOf={asOf}
          blocks={blocks}
        />
      )}
      {fitnessSlot}
      <Heading id="sec-profile">Profile</Heading>
      <TrainingProfileCard
        activities={activities}
        metrics={metrics.metrics}
        pending={metrics.pending}
        goal={needs}
        goalLabel={goal?.label ?? ''}
        goalTimeS={goal?.targetTimeS ?? null}
        asOf={asOf}
        blocks={blocks}
      />
      <Heading id="sec-recovery">Recovery</Heading>
      <HealthCard health={health} asOf={asOf} part="charts" />
      <Heading id="sec-load">Load &amp; volume</Heading>
      <LoadSection summary={summary} cycling={cycling} fromGarmin={fromGarmin} />
    </StandingFrame>
  );
}
