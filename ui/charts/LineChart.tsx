import { Fragment, type PointerEvent, useMemo, useRef, useState } from 'react';
import { formatDate } from '../engine/dates/dates';
import { ChartFigure, type ChartCaption, chartLabel, ChartTooltip, type TooltipRow } from './ChartFigure';
import { ChartLegend } from './ChartLegend';
import { DateAxis } from './DateAxis';
import { formatWhole } from './format';
import { hoveredIndex } from './lineGeometry';
import { type LineBand, type LineMarkers, type LineSeries, rememberedLineChartModel } from './lineChartModel';
import { type ChartPeriod, periodLabel } from './periods';
import { useChartWidth, useClipId } from './useChartFrame';

export interface LineChartProps extends ChartCaption {
  dates: readonly string[];
  series: readonly LineSeries[];
  height?: number;
  zeroLine?: boolean;
  includeZero?: boolean;
  /** The values' own scale (0 to 100, say): the axis does not run past it. */
  bounds?: { low: number; high: number };
  format?: (value: number) => string;
  /** The axis labels' format, when coarser than the values' (whole ticks under one-decimal values). */
  tickFormat?: (value: number) => string;
  period?: ChartPeriod;
  band?: LineBand;
  markers?: LineMarkers;
  zeroFill?: { above: string; below: string };
  refLines?: readonly { value: number; label: string }[];
}

const present = (value: number | null | undefined): value is number => value !== null && value !== undefined && Number.isFinite(value);

export function LineChart(props: LineChartProps) {
  const { title, insight, dates, series, band, markers, zeroFill, refLines, bounds, height = 220, zeroLine = false } = props;
  const { includeZero = true, format = formatWhole, tickFormat, period = 'day' } = props;
  const plotRef = useRef<HTMLDivElement>(null);
  const width = useChartWidth(plotRef, title);
  const clipId = useClipId();
  const [hover, setHover] = useState<number | null>(null);
  const model = useMemo(
    () => rememberedLineChartModel(title, { data: { dates, series, band, markers, refLines, includeZero, bounds, zeroFill: Boolean(zeroFill), format, tickFormat }, width, height }),
    [title, dates, series, band, markers, refLines, includeZero, bounds, zeroFill, format, tickFormat, width, height],
  );
  const { plot, x, y } = model;
  const left = plot.margins.left;
  const right = width - plot.margins.right;
  const top = plot.margins.top;
  const bottom = height - plot.margins.bottom;
  const marked = new Set(markers?.indices ?? []);

  const onMove = (event: PointerEvent<SVGSVGElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    setHover(hoveredIndex(plot, event.clientX - box.left, dates.length));
  };

  const tooltipRows = (index: number): TooltipRow[] => {
    const rows: TooltipRow[] = series.map((s) => ({
      key: s.id,
      content: (
        <>
          <span className="dot" style={{ background: s.color }} /> {s.label}{' '}
          <b className="num">{present(s.values[index]) ? format(s.values[index] as number) : '–'}</b>
        </>
      ),
    }));
    if (band && present(band.lower[index]) && present(band.upper[index])) {
      rows.push({
        key: 'band',
        className: 'muted',
        content: (
          <>
            <span className="key-band" /> {band.label} {format(band.lower[index] as number)}–{format(band.upper[index] as number)}
          </>
        ),
      });
    }
    if (markers && marked.has(index)) rows.push({ key: 'marker', content: <b>{markers.label}</b> });
    return rows;
  };

  return (
    <ChartFigure {...props}>
      <div className="chart-plot" ref={plotRef}>
        <svg role="img" aria-label={chartLabel(title, insight)} width={width} height={height} onPointerMove={onMove} onPointerLeave={() => setHover(null)}>
          <DateAxis labels={model.labels} top={top} bottom={bottom} />
          {model.grid.map((tick) => (
            <Fragment key={tick.value}>
              <line className={zeroLine && tick.value === 0 ? 'axis' : 'grid'} x1={left} x2={right} y1={tick.y} y2={tick.y} />
              <text className="tick-label" x={left - 6} y={tick.y} textAnchor="end" dominantBaseline="middle">
                {tick.text}
              </text>
            </Fragment>
          ))}
          {model.bandPaths.map((path) => (
            <path key={path} className="band" d={path} />
          ))}
          {zeroFill && (
            <>
              <defs>
                <clipPath id={`${clipId}-above`}>
                  <rect x={left} y={top} width={Math.max(0, right - left)} height={Math.max(0, model.zeroY - top)} />
                </clipPath>
                <clipPath id={`${clipId}-below`}>
                  <rect x={left} y={model.zeroY} width={Math.max(0, right - left)} height={Math.max(0, bottom - model.zeroY)} />
                </clipPath>
              </defs>
              {model.zeroAreas.map((area) => (
                <Fragment key={area}>
                  <path d={area} className="zero-fill-good" clipPath={`url(#${clipId}-above)`} />
                  <path d={area} className="zero-fill-bad" clipPath={`url(#${clipId}-below)`} />
                </Fragment>
              ))}
            </>
          )}
          {model.refLines.map((line) => (
            <line key={line.label} className="ref-line" x1={left} x2={right} y1={line.y} y2={line.y} />
          ))}
          {model.drawn.map(({ series: s, path, last }) => (
            <Fragment key={s.id}>
              <path d={path} fill="none" stroke={s.color} strokeWidth={s.context ? 1.5 : 2.25} strokeLinejoin="round" strokeLinecap="round" />
              {last && <circle className="ring" cx={last.x} cy={last.y} r={s.context ? 3 : 4} fill={s.color} />}
            </Fragment>
          ))}
          {/* The words over the lines, each on a halo of the card: a line passing through "▼ Fatigued" or
              "heavy fatigue" would cut it. */}
          {zeroFill && (
            <>
              <text className="zone-label zone-good" x={right} y={model.zoneLabels.above} textAnchor="end">
                ▲ {zeroFill.above}
              </text>
              <text className="zone-label zone-bad" x={right} y={model.zoneLabels.below} textAnchor="end">
                ▼ {zeroFill.below}
              </text>
            </>
          )}
          {model.refLines.map((line) => (
            <text key={line.label} className="ref-label" x={right} y={line.labelY} textAnchor="end">
              {line.label}
            </text>
          ))}
          {model.endLabels.map((label) => (
            <text key={label.id} className={label.context ? 'context-label' : 'end-label'} x={label.x} y={label.y} dominantBaseline="middle">
              {label.text}
            </text>
          ))}
          {markers &&
            model.markerPaths.map((path) => (
              <path key={path} d={path} fill="none" stroke={markers.color} strokeWidth={3.5} strokeLinecap="round" strokeLinejoin="round" />
            ))}
          {markers && model.markerDots.map((dot) => <circle key={`${dot.x},${dot.y}`} cx={dot.x} cy={dot.y} r={4} fill={markers.color} />)}
          {hover !== null && (
            <g>
              <line className="crosshair" x1={x(hover)} x2={x(hover)} y1={top} y2={bottom} />
              {series.map((s) =>
                present(s.values[hover]) ? <circle key={s.id} cx={x(hover)} cy={y(s.values[hover] as number)} r={3.5} fill={s.color} /> : null,
              )}
            </g>
          )}
        </svg>
        {hover !== null && (
          <ChartTooltip
            anchor={{ left: x(hover), right: x(hover) }}
            gap={12}
            plotWidth={width}
            top={top}
            title={
              <>
                {periodLabel(dates[hover], period, formatDate)}
                {period !== 'day' && <span className="muted"> · average</span>}
              </>
            }
            rows={tooltipRows(hover)}
          />
        )}
      </div>
      <ChartLegend series={series} band={band} markers={markers} markerRuns={model.markerRuns} />
    </ChartFigure>
  );
}
