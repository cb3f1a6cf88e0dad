import type { ReactNode } from 'react';
import type { Activity } from '../../engine/activities/activity';
import { formatDate } from '../../engine/dates/dates';
import type { HrProfile } from '../../engine/hr/hrProfile';
import { hrZoneBounds } from '../../engine/hr/hrZones';
import { findLthrTests } from '../../engine/hr/hrProfile';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { Race } from '../../engine/types';
import { MethodLink } from '../../methods/MethodLink';
import { EasyDriftBanner, LthrTestList } from './HrZoneParts';
import { PersonalZonesTable, WatchSetup } from './HrZoneTables';
import { noZonesText, raceHrContext, zone4Overlap } from './zoneTexts';
import { countOf } from '../../engine/numbers/shown';

export interface HrZonesCardProps {
  activities: readonly Activity[];
  metrics: ReadonlyMap<string, ActivityMetrics>;
  pending: number;
  hr: HrProfile;
  testDates: readonly string[];
  races: readonly Race[];
  settingMaxHr: number;
  easyFastSPerKm: number;
  today: string;
  /** Answers the text of a refused write, or null. */
  onExclude: (activityId: string, excluded: boolean) => Promise<string | null>;
  /** Answers the text of a refused write, or null. */
  onUseMaxHr: (bpm: number) => Promise<string | null>;
}

function NoTestYet({ measured, pending, leftOut, children }: { measured: number; pending: number; leftOut: number; children?: ReactNode }) {
  const total = measured + pending;
  return (
    <section className="card hr-zones-card">
      <div className="chart-title">
        <MethodLink method="hr-zones">Heart-rate zones</MethodLink>
      </div>
      {pending > 0 ? (
        <>
          <p>Reading your activity files to find your 30′ tests and max heart rate; your personal zones appear here once done.</p>
          <progress aria-label="Activity files read" value={measured} max={total} />
          <p className="muted small">
            {measured} of {countOf(total, 'run')} read
          </p>
        </>
      ) : (
        <p className="muted">{noZonesText(leftOut)}</p>
      )}
      {children}
    </section>
  );
}

function measuredRuns(activities: readonly Activity[], metrics: ReadonlyMap<string, ActivityMetrics>): number {
  return activities.filter((a) => a.sport === 'run' && metrics.has(a.id)).length;
}

export function HrZonesCard(props: HrZonesCardProps) {
  const { activities, metrics, pending, hr, races, settingMaxHr: maxHr, today, onUseMaxHr } = props;
  const latest = hr.lthr[hr.lthr.length - 1];
  if (!latest) {
    // Tests the user left out, every one of them, stay listed with "Use": nothing else brings them back.
    const leftOut = hr.excluded.size > 0 ? findLthrTests(activities, metrics, props.testDates, new Set()).length : 0;
    return (
      <NoTestYet measured={measuredRuns(activities, metrics)} pending={pending} leftOut={leftOut}>
        {leftOut > 0 && <LthrTestList activities={activities} metrics={metrics} hr={hr} testDates={props.testDates} onExclude={props.onExclude} open />}
      </NoTestYet>
    );
  }
  const previous = hr.lthr.length > 1 ? hr.lthr[hr.lthr.length - 2] : null;
  const bounds = hrZoneBounds(latest.lthr, hr.maxHr?.bpm ?? null);
  const lower = Object.fromEntries(bounds.map((b) => [b.id, b.lo]));
  const easyLimit = lower.Z3;
  const overlap = zone4Overlap(bounds, maxHr);
  const context = raceHrContext(races, activities, hr.lthr);
  return (
    <section className="card hr-zones-card">
      <div className="chart-title">
        <MethodLink method="hr-zones" values={{ lthr: latest.lthr, z2: lower.Z2, z3: lower.Z3, z4: lower.Z4, z5a: lower.Z5a }}>
          Your heart-rate zones
        </MethodLink>
      </div>
      <div className="chart-insight">
        Easy running stays under {easyLimit} bpm. Garmin's default zones put {overlap.from}–{overlap.to} bpm in zone 4; for you that's {overlap.zones}.
      </div>
      <div className="chart-subtitle">
        Friel's running zones from your{' '}
        <MethodLink method="lthr" values={{ date: latest.date, lthr: latest.lthr }}>
          threshold heart rate
        </MethodLink>{' '}
        of {latest.lthr} bpm ({formatDate(latest.date)} test{previous ? `; ${previous.lthr} at the test before` : ''}). Paceloom can't change your
        Garmin settings: copy the numbers below.
      </div>
      <div className="zones-columns">
        <PersonalZonesTable bounds={bounds} maxHr={maxHr} />
        <WatchSetup lthr={latest.lthr} measured={hr.maxHr} settingMaxHr={maxHr} onUseMaxHr={onUseMaxHr} />
      </div>
      <EasyDriftBanner activities={activities} metrics={metrics} hr={hr} easyFastSPerKm={props.easyFastSPerKm} easyLimit={easyLimit} today={today} />
      <LthrTestList activities={activities} metrics={metrics} hr={hr} testDates={props.testDates} onExclude={props.onExclude} />
      {context.length > 0 && (
        <p className="muted small">
          Races, for context: {context.map((r) => `${r.name} averaged ${r.bpm} bpm (${r.pctOfLthr} % of LTHR then)`).join(' · ')}.
        </p>
      )}
    </section>
  );
}
