import { useMemo, useState } from 'react';
import { BarChart } from '../../charts/BarChart';
import { formatOneDecimal, formatSigned, formatWhole } from '../../charts/format';
import { GarminCredit } from '../../charts/GarminCredit';
import { LineChart } from '../../charts/LineChart';
import { formatDate } from '../../engine/dates/dates';
import { changeWords } from '../../engine/numbers/shown';
import { type LoadSummary, shownFormLabel } from './loadSummary';
import { loadChartPeriods, type LoadPeriodId, loadView, volumePeriodWords } from './loadSection';
import { resultCache } from '../../engine/identity/resultCache';

interface LoadSectionProps {
  summary: LoadSummary;
  cycling: boolean;
  fromGarmin: boolean;
}

// Shown again with the same summary, the section draws the range it drew before.
const sharedLoadView = resultCache(loadView);

const averagesSuffix = (period: string) => (period === 'day' ? '' : ` · ${period}ly averages`);

export function LoadSection({ summary, cycling, fromGarmin }: LoadSectionProps) {
  const [periodId, setPeriodId] = useState<LoadPeriodId>('12M');
  const [showTable, setShowTable] = useState(false);
  const view = useMemo(() => sharedLoadView(summary, periodId), [summary, periodId]);
  const fitnessSeries = useMemo(
    () => [
      { id: 'fitness', label: 'Fitness', color: 'var(--series-1)', values: view.fitness },
      { id: 'fatigue', label: 'Fatigue', color: 'var(--context)', values: view.fatigue, context: true },
    ],
    [view],
  );
  const formSeries = useMemo(() => [{ id: 'form', label: 'Form', color: 'var(--text-secondary)', values: view.form }], [view]);
  const { today, ctl6wAgo, avg4w, peakRunWeek } = summary;
  const change = today.ctl - ctl6wAgo;
  const suffix = averagesSuffix(view.linePeriod);
  const words = volumePeriodWords[view.barPeriod];
  return (
    <>
      <div className="load-controls">
        <div className="seg-group" role="group" aria-label="Time range">
          {loadChartPeriods.map((p) => (
            <button key={p.id} type="button" className={p.id === periodId ? 'seg active' : 'seg'} aria-pressed={p.id === periodId} onClick={() => setPeriodId(p.id)}>
              {p.id}
            </button>
          ))}
        </div>
        <span className="spacer" />
        {fromGarmin && <GarminCredit what="Activity data" />}
        <button type="button" onClick={() => setShowTable(!showTable)}>
          {showTable ? 'Hide table' : 'Show table'}
        </button>
      </div>
      <div className="chart-grid">
        <div className="card span-2">
          <LineChart
            title="Fitness and fatigue"
            method="fitness-fatigue"
            insight={`Fitness ${formatWhole(today.ctl)}, ${changeWords(change)} in 6 weeks · fatigue ${formatWhole(today.atl)}`}
            subtitle={`Training load of every activity, all sports, on one scale (see the method)${suffix}`}
            dates={view.dates}
            series={fitnessSeries}
            period={view.linePeriod}
          />
        </div>
        <div className="card span-2">
          <LineChart
            title="Form (fitness − fatigue)"
            method="form"
            height={150}
            zeroLine
            format={formatSigned}
            insight={`${formatSigned(today.tsb)} today: ${shownFormLabel(today.tsb).label.toLowerCase()} · fresh on ${view.freshPct} % of this range`}
            subtitle={`Above 0: fresh. Below −30: heavy fatigue${suffix}`}
            dates={view.dates}
            series={formSeries}
            period={view.linePeriod}
            zeroFill={{ above: 'Fresh', below: 'Fatigued' }}
            refLines={[{ value: -30, label: 'heavy fatigue' }]}
          />
        </div>
        <div className="card">
          <BarChart
            title={`Running ${words}`}
            method="weekly-volume"
            bars={view.runBars}
            unit="km"
            color="var(--series-1)"
            period={view.barPeriod}
            insight={`${formatWhole(avg4w.runKm)} km/week over the last 4 weeks${peakRunWeek ? ` · peak ${formatWhole(peakRunWeek.runKm)} km in the last 16` : ''}`}
            subtitle="km per week · latest period highlighted"
          />
        </div>
        {cycling && (
          <div className="card">
            <BarChart
              title={`Cycling ${words}`}
              method="weekly-volume"
              bars={view.rideBars}
              unit="km"
              color="var(--series-2)"
              period={view.barPeriod}
              insight={`${formatWhole(avg4w.rideKm)} km/week over the last 4 weeks`}
              subtitle="km per week, commutes included · latest period highlighted"
            />
          </div>
        )}
      </div>
      {showTable && (
        <section className="card">
          <div className="chart-title">Weekly data</div>
          <table className="data weekly-table">
            <thead>
              <tr>
                <th>Week of</th>
                <th>Run km</th>
                <th>Ride km</th>
                <th>Hours</th>
                <th>Load</th>
              </tr>
            </thead>
            <tbody>
              {view.tableWeeks.map((week) => (
                <tr key={week.weekStart}>
                  <td>{formatDate(week.weekStart)}</td>
                  <td className="num">{formatOneDecimal(week.runKm)}</td>
                  <td className="num">{formatOneDecimal(week.rideKm)}</td>
                  <td className="num">{formatOneDecimal(week.hours)}</td>
                  <td className="num">{formatWhole(week.load)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      )}
    </>
  );
}
