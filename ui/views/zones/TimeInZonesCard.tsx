import { useMemo, useState } from 'react';
import type { Activity } from '../../engine/activities/activity';
import { addDays } from '../../engine/dates/dates';
import type { HrProfile } from '../../engine/hr/hrProfile';
import { hrZoneTotals } from '../../engine/hr/hrRunTotals';
import { hrZoneBounds, hrZoneIntensity } from '../../engine/hr/hrZones';
import { classifyDistribution, distributionLabels, expectedDistribution } from '../../engine/intensityClasses/distribution';
import { intensityColors } from '../../engine/intensityClasses/classTables';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import { intensityBands } from '../../engine/model/intensity';
import type { BlockKind } from '../../engine/types';
import { MethodLink } from '../../methods/MethodLink';
import { formatZoneMinutes, intensityWordsCap, percent, timeInZonesWeeks, zoneBpmText } from './zoneTexts';
import { countOf } from '../../engine/numbers/shown';

export interface TimeInZonesCardProps {
  activities: readonly Activity[];
  metrics: ReadonlyMap<string, ActivityMetrics>;
  hr: HrProfile;
  today: string;
  block: { kind: BlockKind; name: string } | null;
}

function bandSeconds(seconds: Record<string, number>) {
  const bands = { easy: 0, moderate: 0, hard: 0 };
  for (const [id, s] of Object.entries(seconds)) bands[hrZoneIntensity[id as keyof typeof hrZoneIntensity]] += s;
  return bands;
}

export function TimeInZonesCard({ activities, metrics, hr, today, block }: TimeInZonesCardProps) {
  const [weeks, setWeeks] = useState<number>(12);
  // The view redraws for reasons of its own; the totals walk every run of the chosen weeks.
  const totals = useMemo(
    () => hrZoneTotals(activities, metrics, hr.lthr, addDays(today, 1 - 7 * weeks), today),
    [activities, metrics, hr.lthr, today, weeks],
  );
  const latest = hr.lthr[hr.lthr.length - 1];
  if (!latest) return null;
  const bounds = hrZoneBounds(latest.lthr, hr.maxHr?.bpm ?? null);
  const total = Object.values(totals.seconds).reduce((a, b) => a + b, 0);
  const bands = bandSeconds(totals.seconds);
  const pct = { easy: percent(bands.easy, total), moderate: percent(bands.moderate, total), hard: percent(bands.hard, total) };
  const shape = total > 0 ? classifyDistribution({ ...bands, unknown: 0 }) : null;
  const expected = expectedDistribution(block?.kind);
  const largest = Math.max(1, ...Object.values(totals.seconds));
  return (
    <section className="card time-in-zones-card">
      <div className="chart-title">
        <MethodLink method="time-in-zones" values={{ weeks, runs: totals.runs, hours: formatZoneMinutes(total) }}>
          Time in heart-rate zones
        </MethodLink>
      </div>
      <div className="chart-insight">
        {total > 0 ? `${pct.easy} % easy · ${pct.moderate} % moderate · ${pct.hard} % hard` : 'No heart-rate data in this period.'}
        {shape && (
          <>
            {': '}
            <MethodLink method="intensity-distribution" values={{ shape: distributionLabels[shape], ...pct }}>
              {distributionLabels[shape]}
            </MethodLink>
            {shape === 'pyramidal' && ', the shape elite marathoners train with'}
            {block && expected && expected !== shape && (
              <span className="muted">
                {' '}
                · “{block.name}” calls for {distributionLabels[expected]}
              </span>
            )}
          </>
        )}
      </div>
      <div className="chart-subtitle">
        Running, last {countOf(weeks, 'week')}: {formatZoneMinutes(total)} over {countOf(totals.runs, 'run')}
        {totals.missing > 0 && ` (${totals.missing} without heart rate)`}. Each run is scored with the zones of its time; bpm shown are today's.
      </div>
      <div className="seg-group" role="group" aria-label="Period">
        {timeInZonesWeeks.map((n) => (
          <button key={n} type="button" className={n === weeks ? 'seg active' : 'seg'} aria-pressed={n === weeks} onClick={() => setWeeks(n)}>
            {n} wk
          </button>
        ))}
      </div>
      <div className="zone-bars">
        {bounds.map((bound) => {
          const seconds = totals.seconds[bound.id];
          return (
            <div key={bound.id} className="zone-bar">
              <span>{bound.id}</span>
              <span className="muted num">{zoneBpmText(bound, bounds)}</span>
              <span className="zone-bar-track">
                <span style={{ width: `${(seconds / largest) * 100}%`, background: intensityColors[hrZoneIntensity[bound.id]] }} />
              </span>
              <span className="num">{formatZoneMinutes(seconds)}</span>
              <span className="muted num">{percent(seconds, total)} %</span>
            </div>
          );
        })}
      </div>
      <ul className="legend">
        {intensityBands.map((band) => (
          <li key={band}>
            <span className="key-dot" style={{ background: intensityColors[band] }} /> {intensityWordsCap[band]}
          </li>
        ))}
      </ul>
    </section>
  );
}
