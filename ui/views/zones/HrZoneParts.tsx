import { useState } from 'react';
import type { Activity } from '../../engine/activities/activity';
import { addDays, formatDate } from '../../engine/dates/dates';
import { findLthrTests, type HrProfile } from '../../engine/hr/hrProfile';
import { easyRunIntensity } from '../../engine/hr/hrRunTotals';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import { MethodLink } from '../../methods/MethodLink';
import { easyDriftDays, easyDriftLongDays, easyDriftWarnShare, lthrTestListSummary } from './zoneTexts';
import { countOf } from '../../engine/numbers/shown';

type MetricsMap = ReadonlyMap<string, ActivityMetrics>;

interface EasyDriftProps {
  activities: readonly Activity[];
  metrics: MetricsMap;
  hr: HrProfile;
  easyFastSPerKm: number;
  easyLimit: number;
  today: string;
}

export function EasyDriftBanner({ activities, metrics, hr, easyFastSPerKm, easyLimit, today }: EasyDriftProps) {
  const recent = easyRunIntensity(activities, metrics, hr.lthr, easyFastSPerKm, addDays(today, 1 - easyDriftDays), today);
  if (recent.runs === 0) return null;
  const longer = easyRunIntensity(activities, metrics, hr.lthr, easyFastSPerKm, addDays(today, 1 - easyDriftLongDays), today);
  const pct = Math.round(recent.share * 100);
  const warn = recent.share > easyDriftWarnShare;
  return (
    <div className={warn ? 'banner easy-drift banner-warning' : 'banner easy-drift'}>
      <MethodLink method="easy-drift" values={{ runs: recent.runs, share: `${pct} %` }}>
        Easy runs
      </MethodLink>
      , last 4 weeks: <b>{pct} %</b> of their time at {easyLimit} bpm or more (Z3+), over {countOf(recent.runs, 'run')} at easy pace
      {longer.runs > recent.runs && <span className="muted"> · last 12 weeks: {Math.round(longer.share * 100)} %</span>}.
      {warn && ` Keep easy days under ${easyLimit} bpm, even if it means slowing down: that's where the easy share of your plan comes from.`}
    </div>
  );
}

interface TestListProps {
  activities: readonly Activity[];
  metrics: MetricsMap;
  hr: HrProfile;
  testDates: readonly string[];
  /** Answers the text of a refused write, or null. */
  onExclude: (activityId: string, excluded: boolean) => Promise<string | null>;
  open?: boolean;
}

export function LthrTestList({ activities, metrics, hr, testDates, onExclude, open = false }: TestListProps) {
  const all = findLthrTests(activities, metrics, testDates, new Set());
  // A refused "Leave out" or "Use" says so in its own row.
  const [refused, setRefused] = useState<{ activityId: string; text: string } | null>(null);
  const press = async (activityId: string, exclude: boolean) => {
    setRefused(null);
    const failure = await onExclude(activityId, exclude);
    if (failure !== null) setRefused({ activityId, text: `Not saved: ${failure}` });
  };
  const leftOut = all.length - hr.lthr.length;
  return (
    <details className="lthr-tests" open={open}>
      <summary>
        {lthrTestListSummary(hr.lthr.length, leftOut)}
      </summary>
      <table className="data">
        <thead>
          <tr>
            <th>Test</th>
            <th>30′ distance</th>
            <th>LTHR</th>
            <th>
              <span className="sr-only">Actions</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {[...all].reverse().map((test) => {
            const excluded = hr.excluded.has(test.activityId);
            return (
              <tr key={test.activityId} className={excluded ? 'muted' : undefined}>
                <td>
                  {formatDate(test.date)} <span className="muted">{test.name}</span>
                </td>
                <td className="num">{(test.distanceM / 1000).toFixed(2)} km</td>
                <td className="num">{test.lthr}</td>
                <td>
                  <button type="button" className="link" onClick={() => void press(test.activityId, !excluded)}>
                    {excluded ? 'Use' : 'Leave out'}
                  </button>
                  {refused?.activityId === test.activityId && (
                    <p className="error-text field-message" role="alert">
                      {refused.text}
                    </p>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </details>
  );
}
