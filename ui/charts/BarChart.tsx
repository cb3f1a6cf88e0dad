import { Fragment, type PointerEvent, useMemo, useRef, useState } from 'react';
import { formatDate } from '../engine/dates/dates';
import { roundHalfUp } from '../engine/numbers/rounding';
import { barAt, barChartMargins, barPaths, barX, barY, rememberedBarChartModel, slotLeft } from './barGeometry';
import { ChartFigure, type ChartCaption, chartLabel, ChartTooltip } from './ChartFigure';
import { DateAxis } from './DateAxis';
import { formatOneDecimal } from './format';
import { type ChartPeriod, periodLabel } from './periods';
import { useChartWidth } from './useChartFrame';

export interface BarChartProps extends ChartCaption {
  bars: readonly { x: string; value: number }[];
  color: string;
  unit: string;
  height?: number;
  period?: ChartPeriod;
  emphasis?: 'last' | 'all';
}

export function BarChart(props: BarChartProps) {
  const { title, bars, color, unit, height = 180, period = 'week', emphasis = 'last' } = props;
  const plotRef = useRef<HTMLDivElement>(null);
  const width = useChartWidth(plotRef, title);
  const [hover, setHover] = useState<number | null>(null);
  const model = useMemo(() => rememberedBarChartModel(title, { bars, width, height }), [title, bars, width, height]);
  const paths = useMemo(() => barPaths(model.outlines, hover, emphasis), [model, hover, emphasis]);
  const { layout } = model;
  const plotTop = barChartMargins.top;
  const plotBottom = height - barChartMargins.bottom;
  const left = barChartMargins.left;
  const right = width - barChartMargins.right;
  // One target over every slot, not one per bar: a long history draws a few hundred fewer elements.
  const onPointer = (event: PointerEvent<SVGRectElement>) => setHover(barAt(layout, event.clientX - event.currentTarget.getBoundingClientRect().left, bars.length));

  return (
    <ChartFigure {...props}>
      <div className="chart-plot" ref={plotRef}>
        <svg role="img" aria-label={chartLabel(title, props.insight)} width={width} height={height} onPointerLeave={() => setHover(null)}>
          <DateAxis labels={model.labels} top={plotTop} bottom={plotBottom} />
          {model.ticks.map(({ tick, y }) => (
            <Fragment key={tick}>
              <line className={tick === 0 ? 'axis' : 'grid'} x1={left} x2={right} y1={y} y2={y} />
              <text className="tick-label" x={left - 6} y={y} textAnchor="end" dominantBaseline="middle">
                {tick}
              </text>
            </Fragment>
          ))}
          {paths.map((path) => (
            <path key={path.key} d={path.d} fill={path.coloured ? color : 'var(--context)'} opacity={path.faded ? 0.6 : 1} />
          ))}
          {model.tallest !== null && (
            <text
              className="end-label"
              x={barX(layout, model.tallest) + layout.barWidth / 2}
              y={barY(layout, model.top, model.values[model.tallest]) - 4}
              textAnchor="middle"
            >
              {roundHalfUp(model.values[model.tallest])}
            </text>
          )}
          {bars.length > 0 && (
            <rect
              className="hover-target"
              x={left}
              y={plotTop}
              width={Math.max(0, layout.slot * bars.length)}
              height={Math.max(0, layout.innerHeight)}
              fill="transparent"
              onPointerEnter={onPointer}
              onPointerMove={onPointer}
            />
          )}
        </svg>
        {hover !== null && bars[hover] && (
          <ChartTooltip
            anchor={{ left: slotLeft(layout, hover), right: slotLeft(layout, hover + 1) }}
            gap={8}
            plotWidth={width}
            top={plotTop}
            title={periodLabel(bars[hover].x, period, formatDate)}
            rows={[
              {
                key: 'value',
                content: (
                  <>
                    <span className="dot" style={{ background: color }} /> {formatOneDecimal(model.values[hover])} {unit}
                    {(period === 'month' || period === 'quarter') && '/week on average'}
                  </>
                ),
              },
            ]}
          />
        )}
      </div>
    </ChartFigure>
  );
}
