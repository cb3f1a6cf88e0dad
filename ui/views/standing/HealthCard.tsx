import { useMemo, useState } from 'react';
import { GarminCredit } from '../../charts/GarminCredit';
import { formatOneDecimal, formatWhole } from '../../charts/format';
import { LineChart } from '../../charts/LineChart';
import { Tile } from '../../charts/Tile';
import { formatDate } from '../../engine/dates/dates';
import { sleepNeedHours } from '../../engine/recovery/healthBands';
import { type RecoveryStatus, recoveryStatus } from '../../engine/recovery/recoveryStatus';
import type { DailyHealth } from '../../engine/types';
import { offeredHealthPeriods, readHealthPeriod, shownHealthPeriod, writeHealthPeriod } from './healthPeriods';
import { hasGarminHealth, healthTrends, type HealthTrend } from './healthSeries';
import { resultCache } from '../../engine/identity/resultCache';
import { usualDelta, type UsualDeltaNote } from './usualDelta';

export interface HealthCardProps {
  health: readonly DailyHealth[];
  asOf: string;
  part?: 'all' | 'tiles' | 'charts';
}

// The tiles and the charts read the same health days, and a view shown again reads what it read before.
const sharedRecoveryStatus = resultCache(recoveryStatus);
const sharedOfferedPeriods = resultCache(offeredHealthPeriods);
const sharedGarminHealth = resultCache(hasGarminHealth);
const sharedHealthTrends = resultCache(healthTrends);

/** Whether the card has anything to show: a health day within the recovery model's reach. */
export function showsHealth(health: readonly DailyHealth[], asOf: string): boolean {
  return sharedRecoveryStatus(health, asOf) !== null;
}

const localStore = () => window.localStorage;
const whole = (value: number | null) => (value === null ? '–' : formatWhole(value));
const [sleepLow, sleepHigh] = sleepNeedHours;

export function DeltaNote({ note }: { note: UsualDeltaNote }) {
  if (note.kind === 'text') return <>{note.text}</>;
  return (
    <span className={note.good ? 'delta-up' : 'delta-down'}>
      {note.arrow} {note.text}
    </span>
  );
}

function HealthTiles({ status }: { status: RecoveryStatus }) {
  const { restingHr, hrv, sleepH, sleepScore, bodyBattery } = status;
  const hrvNote =
    hrv.stale && hrv.lastDate !== null ? (
      `on ${formatDate(hrv.lastDate)}: no newer night`
    ) : hrv.status !== null ? (
      <span className={`status ${hrv.status === 'BALANCED' ? 'status-good' : 'status-warning'}`}>
        {hrv.status.toLowerCase()}
        {hrv.low !== null && hrv.high !== null && ` · usual ${formatWhole(hrv.low)}–${formatWhole(hrv.high)}`}
      </span>
    ) : (
      'last night'
    );
  return (
    <>
      <div className="tiles">
        <Tile label="Resting heart rate" method="resting-hr" value={whole(restingHr.recent)} unit="bpm" note={<DeltaNote note={usualDelta(restingHr, 'bpm', false)} />} />
        <Tile label="Overnight HRV" method="hrv" value={whole(hrv.lastNight)} unit="ms" note={hrvNote} />
        <Tile
          label="Sleep"
          method="sleep"
          value={sleepH.recent === null ? '–' : formatOneDecimal(sleepH.recent)}
          unit="h"
          note={sleepScore.recent !== null ? `score ${formatWhole(sleepScore.recent)} · 7-day average` : '7-day average'}
        />
        {bodyBattery.recent !== null && (
          <Tile label="Body Battery (morning)" method="body-battery" value={whole(bodyBattery.recent)} note={<DeltaNote note={usualDelta(bodyBattery, '', true)} />} />
        )}
      </div>
      {status.notes.map((note) => (
        <div key={note} className="banner banner-warning">
          {note}
        </div>
      ))}
    </>
  );
}

interface TrendChartProps {
  trend: HealthTrend;
  title: string;
  method: string;
  subtitle: string;
  mainLabel: string;
  bandLabel: string;
  markerLabel: string;
  markerColor: string;
  segments?: boolean;
  format?: (value: number) => string;
  bounds?: { low: number; high: number };
}

// Garmin's energy estimate has a scale of its own; its axis stops at the scale's ends.
const bodyBatteryScale = { low: 0, high: 100 };

function TrendChart({ trend, title, method, subtitle, mainLabel, bandLabel, markerLabel, markerColor, segments, format, bounds }: TrendChartProps) {
  if (trend.dates.length < 2) return null;
  const series = [{ id: 'main', label: mainLabel, short: trend.context ? '7-day' : undefined, color: 'var(--series-1)', values: trend.main }];
  if (trend.context) series.push({ id: 'night', label: 'Night', short: 'night', color: 'var(--context)', values: trend.context, context: true } as (typeof series)[number]);
  return (
    <LineChart
      title={title}
      method={method}
      subtitle={subtitle}
      insight={trend.insight}
      height={170}
      includeZero={false}
      bounds={bounds}
      format={format}
      dates={trend.dates}
      series={series}
      band={{ ...trend.band, label: bandLabel }}
      markers={{ indices: trend.marked, color: markerColor, label: markerLabel, style: segments ? 'segments' : undefined }}
    />
  );
}

export function HealthCard({ health, asOf, part = 'all' }: HealthCardProps) {
  const [chosen, setChosen] = useState(() => readHealthPeriod(localStore));
  const status = useMemo(() => sharedRecoveryStatus(health, asOf), [health, asOf]);
  const offered = useMemo(() => sharedOfferedPeriods(health, asOf), [health, asOf]);
  const period = shownHealthPeriod(offered, chosen);
  const garmin = useMemo(() => sharedGarminHealth(health), [health]);
  const trends = useMemo(() => (part === 'tiles' ? null : sharedHealthTrends(health, asOf, period.days, garmin)), [health, asOf, period.days, garmin, part]);
  if (!status) return null;

  const choose = (id: string) => {
    setChosen(id);
    writeHealthPeriod(localStore, id);
  };
  const watch = garmin ? 'From your Garmin watch' : 'From your watch';
  const title = part === 'tiles' ? 'Recovery today' : part === 'charts' ? 'Recovery trends' : 'Recovery signals';
  const comparison = part === 'charts' ? 'usual ranges from your own history' : '7-day averages compared with your usual (days 8–60)';
  const usualSubtitle = 'usual range = mean ± 1.5 SD of the previous 30 days';
  return (
    <section className="card health-card">
      <div className="card-head">
        <div>
          <div className="chart-title">{title}</div>
          <div className="chart-subtitle">{`${watch} · ${comparison} · trends, not a diagnosis`}</div>
        </div>
        {part !== 'tiles' && (
          <div className="seg-group" role="group" aria-label="Recovery charts period">
            {offered.map((p) => (
              <button key={p.id} type="button" className={p.id === period.id ? 'seg active' : 'seg'} aria-pressed={p.id === period.id} onClick={() => choose(p.id)}>
                {p.id}
              </button>
            ))}
          </div>
        )}
      </div>
      {part !== 'charts' && <HealthTiles status={status} />}
      {trends && (
        <div className="chart-grid">
          <TrendChart trend={trends.restingHr} title="Resting heart rate" method="resting-hr" subtitle={`bpm · ${usualSubtitle}`} mainLabel="Resting HR" bandLabel="Usual range" markerLabel="Above usual range" markerColor="var(--critical)" />
          <TrendChart
            trend={trends.hrv}
            title="Overnight HRV"
            method="hrv"
            subtitle={
              garmin
                ? "ms · 7-day average (how Garmin rates HRV) with single nights in gray · range = Garmin's personal balanced range"
                : `ms · 7-day average with single nights in gray · ${usualSubtitle}`
            }
            mainLabel="7-day average"
            bandLabel={garmin ? 'Balanced range' : 'Usual range'}
            markerLabel="Below range"
            markerColor="var(--warning)"
            segments
          />
          <TrendChart
            trend={trends.sleep}
            title="Sleep"
            method="sleep"
            subtitle={`hours · 7-day average with single nights in gray · band = the ${sleepLow}–${sleepHigh} h most athletes need (rule of thumb)`}
            mainLabel="7-day average"
            bandLabel={`${sleepLow}–${sleepHigh} h`}
            markerLabel={`Under ${sleepLow} h`}
            markerColor="var(--warning)"
            segments
            format={formatOneDecimal}
          />
          <TrendChart
            trend={trends.bodyBattery}
            title="Body Battery (morning high)"
            method="body-battery"
            subtitle={`0–100, Garmin's energy estimate · ${usualSubtitle}`}
            mainLabel="Body Battery"
            bandLabel="Usual range"
            markerLabel="Below usual range"
            markerColor="var(--critical)"
            bounds={bodyBatteryScale}
          />
        </div>
      )}
      {garmin && <GarminCredit what="Health data" />}
    </section>
  );
}
