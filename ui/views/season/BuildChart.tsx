import { type CSSProperties, memo, useMemo, useRef } from 'react';
import type { SeasonForecast } from '../../engine/forecast/seasonForecast';
import { blockRuns, type WindowWeek } from '../../engine/season/windowWeeks';
import type { Block } from '../../engine/types';
import { useMeasuredWidth } from '../../platform/hooks/useElementWidth';
import { BarsRow } from './BarsRow';
import { dateLabelPx, dateLabelSpan, dateLabelStride, isDense, kmScaleTop, showsDateLabel } from './buildChartGeometry';
import { BuildChartRow } from './BuildChartRow';
import { ForecastRows } from './ForecastRows';
import { PhaseRow } from './PhaseRow';
import { formatDayMonth } from './seasonTexts';

export interface BuildChartProps {
  rows: readonly WindowWeek[];
  today: string;
  forecast: SeasonForecast | null;
  /** Why there is no forecast; shown in its place. */
  noForecast: string;
  selected: string | null;
  onSelect: (monday: string) => void;
  onSetKm: (row: WindowWeek, km: number) => void;
  onMoveBoundary: (block: Block, next: Block, weeks: number) => void;
}

interface DateRowProps {
  rows: readonly WindowWeek[];
  columns: CSSProperties;
  /** The measured width of the week columns. */
  width: number;
}

const DateRow = memo(function DateRow({ rows, columns, width }: DateRowProps) {
  const labels = useMemo(() => rows.map((row) => formatDayMonth(row.weekStart)), [rows]);
  const span = dateLabelSpan(width / rows.length, Math.max(0, ...labels.map(dateLabelPx)));
  const stride = dateLabelStride(rows.length, span);
  const currentIndex = rows.findIndex((row) => row.current);
  return (
    <BuildChartRow label="" className="bt-dates">
      <div className="bt-cols" style={columns}>
        {rows.map((row, index) => (
          <span key={row.weekStart} className={`bt-date small${row.current ? ' now' : ''}`}>
            {showsDateLabel(index, stride, currentIndex, span) ? labels[index] : ''}
          </span>
        ))}
      </div>
    </BuildChartRow>
  );
});

/**
 * The build week by week: dates, phases, weekly km and, with a forecast, what each block does to each
 * quality. Drags and hovers are held by the rows that show them, so they re-render nothing else.
 */
export function BuildChart({ rows, today, forecast, noForecast, selected, onSelect, onSetKm, onMoveBoundary }: BuildChartProps) {
  const phaseGrid = useRef<HTMLDivElement>(null);
  // The rows drawn to the measured width (dates and forecast) are drawn once, at that width, not at a
  // starting width first and again once measured; the phases, which hold the measured grid, size by it.
  const measured = useMeasuredWidth(phaseGrid, 900);
  const width = measured ?? 900;
  const n = rows.length;
  const columns = useMemo<CSSProperties>(() => ({ gridTemplateColumns: `repeat(${n}, minmax(0, 1fr))` }), [n]);
  const top = useMemo(() => kmScaleTop(rows), [rows]);
  const runs = useMemo(() => blockRuns(rows), [rows]);

  return (
    <div className={`build-chart${isDense(n) ? ' dense' : ''}`}>
      {measured !== null && <DateRow rows={rows} columns={columns} width={measured} />}
      <PhaseRow rows={rows} runs={runs} columns={columns} width={width} gridRef={phaseGrid} onMoveBoundary={onMoveBoundary} />
      <BarsRow rows={rows} top={top} columns={columns} selected={selected} onSelect={onSelect} onSetKm={onSetKm} />
      <BuildChartRow label="" className="bt-legend">
        <span className="bt-key">
          <span className="bt-swatch done" /> run (past weeks)
        </span>
        <span className="muted">Drag a bar to change a week's km, a phase's edge to move where it ends; past weeks stay as they were.</span>
      </BuildChartRow>
      {forecast ? (
        measured !== null && <ForecastRows rows={rows} forecast={forecast} today={today} width={measured} columns={columns} />
      ) : (
        <BuildChartRow label="" className="bt-note">
          <div className="banner">{noForecast}</div>
        </BuildChartRow>
      )}
    </div>
  );
}
