import { memo } from 'react';
import { qualityLabels } from '../../engine/forecast/qualities';
import { type ForecastPosition, forecastPosition, type QualityForecast } from '../../engine/forecast/qualityForecast';
import { rangeChartPx, rangeScale, rangeY } from './buildChartGeometry';
import { rangeTestTitle } from './forecastRows';

export interface QualityRangeChartProps {
  f: QualityForecast;
  width: number;
  /** Date → pixel across the plot. */
  x: (date: string) => number;
  today: string;
  weakest: boolean;
  tests: readonly { date: string; pct: number }[];
}

const positionColours: Record<ForecastPosition, string> = {
  below: 'var(--critical)',
  above: 'var(--good)',
  inside: 'var(--text-primary)',
};

/** A quality's band from today to race day against the goal's level, with the 30′ tests on it. */
export const QualityRangeChart = memo(function QualityRangeChart({ f, width, x, today, weakest, tests }: QualityRangeChartProps) {
  const scale = rangeScale([...f.points.flatMap((p) => [p.lo, p.hi]), ...tests.map((t) => t.pct), ...(f.start === null ? [] : [f.start])]);
  const y = (value: number) => rangeY(value, scale);
  const band =
    f.points.length >= 2
      ? [...f.points.map((p) => `${x(p.date)},${y(p.hi)}`), ...[...f.points].reverse().map((p) => `${x(p.date)},${y(p.lo)}`)].join(' ')
      : null;
  return (
    <svg className="bt-range" width={width} height={rangeChartPx} role="img" aria-label={`${qualityLabels[f.quality]}: range to race day`}>
      <line className="bt-range-goal" x1={0} x2={width} y1={y(100)} y2={y(100)} strokeDasharray="4 3" />
      <line className="bt-range-today" x1={x(today)} x2={x(today)} y1={0} y2={rangeChartPx} />
      {band && <polygon className="bt-range-band" points={band} strokeWidth={weakest ? 2 : 1} />}
      {f.start !== null && <circle className="bt-range-start" cx={x(today)} cy={y(f.start)} r={3.5} />}
      {tests.map((test) => {
        const position = forecastPosition(f, test.date, test.pct);
        return (
          <circle key={test.date} cx={x(test.date)} cy={y(test.pct)} r={3.5} fill={positionColours[position ?? 'inside']}>
            <title>{rangeTestTitle(test.date, test.pct, position)}</title>
          </circle>
        );
      })}
    </svg>
  );
});
