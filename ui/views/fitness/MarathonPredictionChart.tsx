import { useMemo, useRef, useState } from 'react';
import { ChartFigure, ChartTooltip } from '../../charts/ChartFigure';
import { useChartWidth } from '../../charts/useChartFrame';
import { daysBetween, formatDate } from '../../engine/dates/dates';
import { formatTime } from '../../engine/dates/durations';
import type { PredictionPoint } from './fitnessCardModel';
import { dateSpan, formatHoursMinutes, monthTicks, timeScale, timeTicks } from './predictionScale';
import { formatDecimals } from '../../engine/numbers/shown';

export interface PredictionGoal {
  seconds: number;
  label: string;
  date: string | null;
}

export interface MarathonPredictionChartProps {
  points: readonly PredictionPoint[];
  goal: PredictionGoal | null;
  height?: number;
}

export const predictionChartMargins = { top: 16, right: 64, bottom: 26, left: 52 };

function useGeometry(points: readonly PredictionPoint[], goal: PredictionGoal | null, width: number, height: number) {
  return useMemo(() => {
    const m = predictionChartMargins;
    const scale = timeScale([...points.map((p) => p.seconds), ...(goal ? [goal.seconds] : [])]);
    const span = dateSpan(points[0].date, points[points.length - 1].date, goal?.date ?? null);
    const days = Math.max(1, daysBetween(span.first, span.end));
    const x = (date: string) => m.left + (daysBetween(span.first, date) / days) * (width - m.left - m.right);
    // Longer times are slower, so they sit lower.
    const y = (seconds: number) => m.top + ((seconds - scale.low) / (scale.high - scale.low)) * (height - m.top - m.bottom);
    return { scale, span, x, y, ticks: timeTicks(scale), months: monthTicks(span) };
  }, [points, goal, width, height]);
}

function tooltipRows(point: PredictionPoint, goal: PredictionGoal | null) {
  const rows = [
    { key: 'time', content: <>Predicted <b className="num">{formatTime(point.seconds)}</b></> },
    { key: 'vdot', className: 'muted', content: <>VDOT {formatDecimals(point.vdot, 1)} · {point.label}</> },
  ];
  if (goal) {
    const faster = point.seconds <= goal.seconds;
    const gap = formatTime(Math.round(Math.abs(point.seconds - goal.seconds)));
    rows.push({ key: 'goal', className: '', content: <>{gap}{faster ? ' faster than the goal' : ' slower than the goal'}</> });
  }
  return rows;
}

export function MarathonPredictionChart({ points, goal, height = 200 }: MarathonPredictionChartProps) {
  const plotRef = useRef<HTMLDivElement>(null);
  const width = useChartWidth(plotRef);
  const [hover, setHover] = useState<number | null>(null);
  const { x, y, ticks, months } = useGeometry(points, goal, width, height);
  const m = predictionChartMargins;
  const right = width - m.right;
  const bottom = height - m.bottom;
  const last = points[points.length - 1];
  const goalY = goal ? y(goal.seconds) : null;
  const lastY = y(last.seconds);
  const goalLabelAbove = (lineY: number) => lineY > (m.top + bottom) / 2;
  const lastLabelY = goalY !== null && Math.abs(lastY - goalY) < 14 ? lastY + 14 : lastY;
  const line = points.map((p, i) => `${i === 0 ? 'M' : 'L'}${x(p.date).toFixed(1)},${y(p.seconds).toFixed(1)}`).join('');
  const hovered = hover === null ? null : points[hover];
  return (
    <ChartFigure
      title="Predicted marathon over time"
      subtitle="One point per 30′ test or race result, plus the reference result. Higher on the chart is faster."
    >
      <div className="chart-plot" ref={plotRef}>
        <svg role="img" aria-label="Predicted marathon time over time" width={width} height={height} onPointerLeave={() => setHover(null)}>
          {ticks.map((t) => (
            <g key={t}>
              <line className="grid" x1={m.left} x2={right} y1={y(t)} y2={y(t)} />
              <text className="tick-label" x={m.left - 6} y={y(t)} textAnchor="end" dominantBaseline="middle">
                {formatHoursMinutes(t)}
              </text>
            </g>
          ))}
          {months.map((tick) => (
            <text key={tick.date} className="tick-label" x={x(tick.date)} y={bottom + 16} textAnchor="middle">
              {tick.label}
            </text>
          ))}
          {goal && goalY !== null && (
            <g>
              <line x1={m.left} x2={right} y1={goalY} y2={goalY} stroke="var(--series-2)" strokeWidth={1.5} strokeDasharray="6 4" />
              {/* Right-aligned inside the plot, on the side of the line away from the goal's own label. */}
              <text className="end-label" x={right} y={goalLabelAbove(goalY) ? goalY + 14 : goalY - 6} textAnchor="end">
                Goal {formatTime(goal.seconds)}
              </text>
              {goal.date && (
                <>
                  <circle cx={x(goal.date)} cy={goalY} r={4} fill="var(--series-2)" />
                  <text className="context-label" x={x(goal.date)} y={goalLabelAbove(goalY) ? goalY - 10 : goalY + 16} textAnchor="end">
                    {goal.label}
                  </text>
                </>
              )}
            </g>
          )}
          <path d={line} fill="none" stroke="var(--series-1)" strokeWidth={2} strokeLinejoin="round" />
          {points.map((p, i) => (
            <g key={`${p.date}-${i}`} onPointerEnter={() => setHover(i)}>
              <circle cx={x(p.date)} cy={y(p.seconds)} r={hover === i ? 5 : 4} fill="var(--series-1)" />
              <circle data-testid="point-target" cx={x(p.date)} cy={y(p.seconds)} r={10} fill="transparent" />
            </g>
          ))}
          <text className="end-label" x={x(last.date) + 8} y={lastLabelY} dominantBaseline="middle">
            {formatTime(last.seconds)}
          </text>
        </svg>
        {hovered && hover !== null && (
          <ChartTooltip
            anchor={{ left: x(hovered.date), right: x(hovered.date) }}
            gap={12}
            plotWidth={width}
            top={y(hovered.seconds)}
            title={formatDate(hovered.date)}
            rows={tooltipRows(hovered, goal)}
          />
        )}
      </div>
      <ul className="legend">
        <li>
          <span className="key-line" style={{ background: 'var(--series-1)' }} /> Predicted
        </li>
        {goal && (
          <li>
            <span className="key-line" style={{ background: 'var(--series-2)' }} /> Goal
          </li>
        )}
      </ul>
    </ChartFigure>
  );
}
