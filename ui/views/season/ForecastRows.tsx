import { type CSSProperties, memo, useCallback, useMemo, useState } from 'react';
import type { BlockDose } from '../../engine/forecast/blockDoses';
import { type Quality, qualityLabels } from '../../engine/forecast/qualities';
import type { QualityForecast } from '../../engine/forecast/qualityForecast';
import type { SeasonForecast } from '../../engine/forecast/seasonForecast';
import { type BlockSpan, blockSpans, type WindowWeek } from '../../engine/season/windowWeeks';
import { rangeX } from './buildChartGeometry';
import { BuildChartRow } from './BuildChartRow';
import {
  defaultHoverLine,
  effectCellTitle,
  hasBand,
  hoverLine,
  keyBadgeTitle,
  qualityOrder,
  raceDayRange,
  startText,
  weakestQuality,
} from './forecastRows';
import { effectArrows } from '../shared/phases';
import { QualityRangeChart } from './QualityRangeChart';

export interface ForecastRowsProps {
  rows: readonly WindowWeek[];
  forecast: SeasonForecast;
  today: string;
  width: number;
  columns: CSSProperties;
}

interface HoveredCell {
  quality: Quality;
  dose: BlockDose;
}

/**
 * What each block does to each quality, and the range each quality reaches by race day. A cell's dose shows
 * in the line above for the pointer over it and for the focus on it alike.
 */
export const ForecastRows = memo(function ForecastRows({ rows, forecast, today, width, columns }: ForecastRowsProps) {
  const [hovered, setHovered] = useState<HoveredCell | null>(null);
  const firstMonday = rows[0].weekStart;
  const n = rows.length;
  const order = useMemo(() => qualityOrder(forecast), [forecast]);
  const weakest = useMemo(() => weakestQuality(forecast), [forecast]);
  const spans = useMemo(() => blockSpans(forecast.blocks, firstMonday, n), [forecast.blocks, firstMonday, n]);
  const pastColumns = Math.max(0, rows.findIndex((row) => !row.past));
  const x = useCallback((date: string) => rangeX(date, firstMonday, width, n), [firstMonday, width, n]);
  const tests = useMemo(() => forecast.tests.filter((test) => test.date >= firstMonday), [forecast.tests, firstMonday]);
  const line = hovered ? hoverLine(hovered.dose, hovered.quality, forecast.distance) : null;

  return (
    <>
      <BuildChartRow label="What each block does" right="Race day" className="bt-forecast-head">
        <div className="bt-hover-line small" aria-live="polite">
          {line ? (
            <>
              <strong>{line.name}</strong>
              {line.rest}
            </>
          ) : (
            <span className="muted">{defaultHoverLine}</span>
          )}
        </div>
      </BuildChartRow>
      {order.map((f) => (
        <QualityRow
          key={f.quality}
          f={f}
          forecast={forecast}
          weakest={f.quality === weakest}
          spans={spans}
          pastColumns={pastColumns}
          columns={columns}
          width={width}
          x={x}
          today={today}
          tests={f.quality === 'threshold' ? tests : noTests}
          onHover={setHovered}
        />
      ))}
      <BuildChartRow label="" className="bt-legend">
        <span className="bt-key">
          <span className="bt-swatch band" /> range to race day
        </span>
        <span className="bt-key">
          <span className="bt-swatch goal" /> goal level (100 %)
        </span>
        <span className="bt-key">● 30′ test</span>
      </BuildChartRow>
    </>
  );
});

const noTests: readonly { date: string; pct: number }[] = [];

interface QualityRowProps {
  f: QualityForecast;
  forecast: SeasonForecast;
  weakest: boolean;
  spans: readonly BlockSpan[];
  pastColumns: number;
  columns: CSSProperties;
  width: number;
  x: (date: string) => number;
  today: string;
  tests: readonly { date: string; pct: number }[];
  onHover: (cell: HoveredCell | null) => void;
}

const QualityRow = memo(function QualityRow(props: QualityRowProps) {
  const { f, forecast, weakest, spans, pastColumns, columns, onHover } = props;
  const isKey = forecast.key.includes(f.quality);
  const label = (
    <>
      <strong title={forecast.shown[f.quality]}>{qualityLabels[f.quality]}</strong>
      {isKey && (
        <span className="bt-key-badge" title={keyBadgeTitle(forecast.distance)}>
          key
        </span>
      )}
      <div className="muted small">{startText(f)}</div>
    </>
  );
  const right = hasBand(f) ? (
    <>
      <span className={`bt-q-end num${weakest ? ' weakest' : ''}`}>{raceDayRange(f)}</span>
      {weakest && <div className="muted small">the gap</div>}
    </>
  ) : (
    <span className="bt-q-end num">–</span>
  );
  return (
    <BuildChartRow label={label} right={right} className="bt-quality">
      <div className="bt-cols bt-effects" style={columns} onMouseLeave={() => onHover(null)}>
        {pastColumns > 0 && <div className="sf-past" style={{ gridColumn: `1 / span ${pastColumns}` }} />}
        {spans.map(({ b, from, span }) => {
          const effect = b.effect[f.quality];
          return (
            <div
              key={b.from}
              className={`sf-cell sf-${effect}`}
              style={{ gridColumn: `${from + 1} / span ${span}` }}
              title={effectCellTitle(b, f.quality)}
              role="img"
              aria-label={effectCellTitle(b, f.quality)}
              tabIndex={0}
              onMouseEnter={() => onHover({ quality: f.quality, dose: b })}
              onFocus={() => onHover({ quality: f.quality, dose: b })}
              onBlur={() => onHover(null)}
            >
              {effectArrows[effect]}
            </div>
          );
        })}
      </div>
      <QualityRangeChart f={f} width={props.width} x={props.x} today={props.today} weakest={weakest} tests={props.tests} />
    </BuildChartRow>
  );
});
