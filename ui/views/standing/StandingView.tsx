import { type ReactNode, useCallback, useMemo } from 'react';
import type { Activity } from '../../engine/activities/activity';
import type { ReferenceResult } from '../../engine/model/fitness';
import type { GoalTarget } from '../../engine/season/goalTargets';
import { goalNeeds } from '../../engine/shape/predictions';
import type { Block, DailyHealth, FitnessTest, Race, Settings } from '../../engine/types';
import type { NextKeySession } from '../../engine/week/nextKeySession';
import type { ActivityMetricsState } from '../../engine/viewInputs';
import { useBelowFirstScreen } from '../../platform/hooks/useBelowFirstScreen';
import { GlanceCard } from './GlanceCard';
import { manualShapeFactor, viewMaxHr } from './glance';
import { HealthCard, showsHealth } from './HealthCard';
import { LoadSection } from './LoadSection';
import { showsCycling } from './loadSection';
import { loadSummary, shownSections } from './loadSummary';
import { resultCache } from '../../engine/identity/resultCache';
import { ReadinessTiles } from './ReadinessTiles';
import { scrollToSection, SectionNav } from './SectionNav';
import { ShapeCard } from './ShapeCard';
import { TrainingProfileCard } from './TrainingProfileCard';

// Shown again with the same activities, the view reads the same summary.
const sharedLoadSummary = resultCache(loadSummary);
// The root hands a new goal object on every render: the needs stay the same object while its numbers do.
const sharedGoalNeeds = resultCache(goalNeeds);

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
    <h2 id={id} className="section-heading" tabIndex={-1}>
      {children}
    </h2>
  );
}

/** The cards below the first screen, in the order they are drawn after it. */
const belowFirstScreen = ['shape', 'fitness', 'profile', 'recovery', 'load'] as const;
type BelowFirstScreen = (typeof belowFirstScreen)[number];

/** The room a card below the first screen takes until it is drawn (standing.css). */
function Reserved({ card }: { card: string }) {
  return <div className={`reserved-${card}`} />;
}

/** "Where I stand": how the athlete stands today, from readiness to shape, profile, recovery and load. */
export function StandingView(props: StandingViewProps) {
  const { activities, settings, asOf, health = [], tests, races, blocks = [], reference, goal, marathonGoal, metrics, fitnessSlot } = props;
  const summary = useMemo(() => sharedLoadSummary(activities, asOf), [activities, asOf]);
  const needs = goal ? sharedGoalNeeds(goal.targetTimeS, goal.distanceM) : null;
  const cycling = useMemo(() => showsCycling(activities, blocks, asOf), [activities, blocks, asOf]);
  const fromGarmin = useMemo(() => activities.some((activity) => activity.source === 'garmin'), [activities]);
  const recovery = showsHealth(health, asOf);
  const { drawn, showNow } = useBelowFirstScreen(belowFirstScreen.length);
  const shown = (part: BelowFirstScreen) => drawn > belowFirstScreen.indexOf(part);
  const showSection = useCallback(
    (id: string) => {
      showNow();
      scrollToSection(id);
    },
    [showNow],
  );
  // The same elements when the cards below are added, so that render leaves the first screen alone.
  const firstScreen = useMemo(() => {
    if (!summary) return null;
    const fitness = { now: summary.today.ctl, delta: summary.today.ctl - summary.ctl6wAgo, form: summary.today.tsb };
    return (
      <>
        {reference && <GlanceCard {...props} blocks={blocks} needs={needs} fitness={fitness} onSection={showSection} />}
        <SectionNav sections={shownSections(recovery)} onSection={showSection} />
        <Heading id="sec-readiness">Readiness</Heading>
        <div className="tiles readiness-tiles">
          <ReadinessTiles summary={summary} cycling={cycling} />
        </div>
        <HealthCard health={health} asOf={asOf} part="tiles" />
        <Heading id="sec-shape">Shape &amp; race</Heading>
      </>
    );
  }, [props, asOf, reference, health, blocks, summary, needs, cycling, recovery, showSection]);
  if (!summary) return null;
  return (
    <div className="view standing">
      {firstScreen}
      {reference &&
        (shown('shape') ? (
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
        ) : (
          <Reserved card="shape" />
        ))}
      {shown('fitness') ? fitnessSlot : <Reserved card="fitness" />}
      <Heading id="sec-profile">Profile</Heading>
      {shown('profile') ? (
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
      ) : (
        <Reserved card="profile" />
      )}
      {recovery && (
        <>
          <Heading id="sec-recovery">Recovery</Heading>
          {shown('recovery') ? <HealthCard health={health} asOf={asOf} part="charts" /> : <Reserved card="recovery" />}
        </>
      )}
      <Heading id="sec-load">Load &amp; volume</Heading>
      {shown('load') ? <LoadSection summary={summary} cycling={cycling} fromGarmin={fromGarmin} /> : <Reserved card="load" />}
    </div>
  );
}
