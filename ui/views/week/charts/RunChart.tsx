import { useMemo, useRef, useState, type PointerEvent } from 'react';
import { formatPace } from '../../../engine/paces/paces';
import {
  kmAtX,
  nearestPointIndex,
  runChartLayout,
  runChartMargins,
  runChartPanelHeight,
  runChartReadout,
  runChartTicks,
  xOfKm,
  yOfHr,
  yOfPace,
  type ChartPanel,
  type RunChartLayout,
} from '../../../engine/runAnalysis/runChartGeometry';
import type { PacePoint } from '../../../engine/runAnalysis/trace';
import { useElementWidth } from '../../../platform/hooks/useElementWidth';
import { ChartReadout, Swatch } from './chartParts';
import { runChartPaths } from './runChartPaths';

export interface RunChartProps {
  trace: readonly PacePoint[];
}

/** Pace along the distance and, when the file has heart rate, heart rate in a panel under it. */
export function RunChart({ trace }: RunChartProps) {
  const plotRef = useRef<HTMLDivElement>(null);
  const width = useElementWidth(plotRef);
  const layout = useMemo(() => runChartLayout(trace, width), [trace, width]);
  const ticks = useMemo(() => layout && runChartTicks(layout), [layout]);
  const paths = useMemo(() => layout && runChartPaths(trace, layout), [trace, layout]);
  const [hovered, setHovered] = useState<number | null>(null);
  if (!layout || !ticks || !paths) return null;

  const { left, bottom } = runChartMargins;
  const right = left + layout.innerWidth;
  const axisY = layout.height - bottom;
  const point = hovered === null ? null : trace[hovered];
  const onPointerMove = (event: PointerEvent<SVGSVGElement>) => {
    const x = event.clientX - event.currentTarget.getBoundingClientRect().left;
    setHovered(nearestPointIndex(trace, kmAtX(layout, x)));
  };

  return (
    <figure className="chart session-chart run-chart">
      <figcaption>
        <div className="chart-title">The run</div>
        <div className="chart-subtitle">
          <Swatch color="var(--series-1)" /> pace (higher is faster)
          {layout.hr && (
            <>
              {' · '}
              <Swatch color="var(--series-2)" /> heart rate
            </>
          )}{' '}
          · by distance
        </div>
      </figcaption>
      <div className="chart-plot" ref={plotRef}>
        <svg
          role="img"
          aria-label="Pace and heart rate over distance"
          width={layout.width}
          height={layout.height}
          viewBox={`0 0 ${layout.width} ${layout.height}`}
          onPointerMove={onPointerMove}
          onPointerLeave={() => setHovered(null)}
        >
          <PanelGrid panel={layout.pace} ticks={ticks.pace} y={(v) => yOfPace(layout.pace, v)} label={formatPace} left={left} right={right} />
          {layout.hr && (
            <PanelGrid panel={layout.hr} ticks={ticks.hr} y={(v) => yOfHr(layout.hr as ChartPanel, v)} label={String} left={left} right={right} />
          )}
          {ticks.km.map((km) => (
            <g key={km}>
              <line className="grid" x1={xOfKm(layout, km)} x2={xOfKm(layout, km)} y1={runChartMargins.top} y2={axisY} />
              <text className="tick-label" x={xOfKm(layout, km)} y={axisY + 15} textAnchor="middle">
                {`${km} km`}
              </text>
            </g>
          ))}
          <line className="axis" x1={left} x2={right} y1={axisY} y2={axisY} />
          <path className="trace-line" d={paths.pace} style={{ stroke: 'var(--series-1)' }} />
          {paths.hr !== null && <path className="trace-line" d={paths.hr} style={{ stroke: 'var(--series-2)' }} />}
          {point && <HoverMarks point={point} x={xOfKm(layout, point.km)} top={runChartMargins.top} bottom={axisY} layout={layout} />}
        </svg>
        {point && (
          <ChartReadout
            readout={runChartReadout(point, layout.hr !== null)}
            anchor={{ left: xOfKm(layout, point.km), right: xOfKm(layout, point.km) }}
            plotWidth={layout.width}
          />
        )}
      </div>
    </figure>
  );
}

interface PanelGridProps {
  panel: ChartPanel;
  ticks: readonly number[];
  y: (value: number) => number;
  label: (value: number) => string;
  left: number;
  right: number;
}

function PanelGrid({ panel, ticks, y, label, left, right }: PanelGridProps) {
  return (
    <g>
      {ticks.map((tick) => (
        <g key={tick}>
          <line className="grid" x1={left} x2={right} y1={y(tick)} y2={y(tick)} />
          <text className="tick-label" x={left - 6} y={y(tick)} textAnchor="end" dominantBaseline="middle">
            {label(tick)}
          </text>
        </g>
      ))}
      <line className="axis" x1={left} x2={left} y1={panel.top} y2={panel.top + runChartPanelHeight} />
    </g>
  );
}

interface HoverMarksProps {
  point: PacePoint;
  x: number;
  top: number;
  bottom: number;
  layout: RunChartLayout;
}

function HoverMarks({ point, x, top, bottom, layout }: HoverMarksProps) {
  return (
    <g className="hover-marks">
      <line className="crosshair" x1={x} x2={x} y1={top} y2={bottom} />
      {point.pace !== null && <circle cx={x} cy={yOfPace(layout.pace, point.pace)} r={3.5} style={{ fill: 'var(--series-1)' }} />}
      {layout.hr && point.hr !== null && <circle cx={x} cy={yOfHr(layout.hr, point.hr)} r={3.5} style={{ fill: 'var(--series-2)' }} />}
    </g>
  );
}
