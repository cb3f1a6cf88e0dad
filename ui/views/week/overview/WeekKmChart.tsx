import { useRef, useState } from 'react';
import { ChartTooltip } from '../../../charts/ChartFigure';
import { formatDate } from '../../../engine/dates/dates';
import { intensityBandLabels, intensityColors } from '../../../engine/intensityClasses/classTables';
import { classifyDistribution, distributionLabels, expectedDistribution } from '../../../engine/intensityClasses/distribution';
import { intensityBands } from '../../../engine/model/intensity';
import { roundHalfUp } from '../../../engine/numbers/rounding';
import { useMeasuredWidth } from '../../../platform/hooks/useElementWidth';
import { type MixKey, mixMinutes, weekKmChartLabel, weekKmFrame, type WeekKmBar, weekKmLayout } from './overviewGeometry';
import { formatClassMinutes, type WeekPlace } from './weekPlace';

/** Running km of the weeks around this one, each bar split by easy, moderate and hard minutes. */
export function WeekKmChart({ place, weekStart }: { place: WeekPlace; weekStart: string }) {
  const ref = useRef<HTMLDivElement>(null);
  // Drawn once, at its own width: not at a starting width first and again once measured.
  const measured = useMeasuredWidth(ref, 360);
  const width = measured ?? 360;
  const [hover, setHover] = useState<number | null>(null);
  const { bars, bottom, blockRuns } = weekKmLayout(place, weekStart, width);
  const { height, top } = weekKmFrame;
  const hovered = hover === null ? null : bars[hover];
  return (
    <div ref={ref} data-measured="week-km" className="chart-plot overview-chart" onMouseLeave={() => setHover(null)}>
      {measured !== null && (
        <svg width={width} height={height} role="img" aria-label={weekKmChartLabel(place.strip, weekStart)}>
          {bars.map((bar, i) => (
            <g key={bar.week.weekStart} onMouseEnter={() => setHover(i)}>
              {bar.current && <rect x={bar.slotLeft} y={top - 16} width={bar.slotWidth} height={bottom - top + 16} rx={4} fill="var(--surface-2)" />}
              <rect x={bar.slotLeft} y={top - 16} width={bar.slotWidth} height={bottom - top + 16} fill="transparent" />
              <WeekBar bar={bar} bottom={bottom} />
              <BarLabel bar={bar} />
            </g>
          ))}
          <line x1={weekKmFrame.left} x2={width - weekKmFrame.right} y1={bottom} y2={bottom} stroke="var(--axis)" />
          {blockRuns.map((run) => (
            <g key={`${run.name}-${run.x1}`}>
              <line x1={run.x1} x2={run.x2} y1={bottom + 6} y2={bottom + 6} stroke="var(--axis)" strokeWidth={2} />
              {run.label && (
                <text x={run.x1} y={bottom + 19} className="tick-label block-label">
                  {run.label}
                </text>
              )}
            </g>
          ))}
        </svg>
      )}
      {hovered && (
        <ChartTooltip
          anchor={{ left: hovered.slotLeft, right: hovered.slotLeft + hovered.slotWidth }}
          gap={0}
          plotWidth={width}
          top={0}
          title={`Week of ${formatDate(hovered.week.weekStart)}`}
          rows={weekTooltipRows(hovered)}
        />
      )}
      <div className="chart-legend small">
        {intensityBands.map((band) => (
          <span key={band}>
            <span className="swatch" style={{ background: intensityColors[band] }} /> {intensityBandLabels[band]}
          </span>
        ))}
        <span className="muted">· solid done, outlined planned</span>
      </div>
    </div>
  );
}

function WeekBar({ bar, bottom }: { bar: WeekKmBar; bottom: number }) {
  if (bar.week.runKm <= 0) return null;
  if (bar.segments.length === 0) return <rect x={bar.x} y={bar.top} width={bar.width} height={bottom - bar.top} fill="var(--context)" />;
  return (
    <>
      {bar.segments.map((segment) => {
        const colour = intensityColors[segment.key];
        return bar.week.past ? (
          <rect key={segment.key} x={bar.x} y={segment.y} width={bar.width} height={segment.height} fill={colour} />
        ) : (
          <rect
            key={segment.key}
            x={bar.x + 0.5}
            y={segment.y + 0.5}
            width={Math.max(0, bar.width - 1)}
            height={Math.max(0, segment.height - 1)}
            fill={colour}
            fillOpacity={0.22}
            stroke={colour}
            strokeWidth={1}
          />
        );
      })}
    </>
  );
}

function BarLabel({ bar }: { bar: WeekKmBar }) {
  const parts = [bar.current ? String(bar.week.runKm) : '', bar.week.raceName ? '▲' : ''].filter(Boolean);
  if (parts.length === 0) return null;
  return (
    <text x={bar.x + bar.width / 2} y={bar.top - 4} textAnchor="middle" className="bar-value" fontWeight={bar.current ? 700 : 400}>
      {parts.join(' ')}
    </text>
  );
}

const tooltipBands: readonly MixKey[] = ['easy', 'moderate', 'hard', 'unknown'];

function weekTooltipRows(bar: WeekKmBar) {
  const { week } = bar;
  const total = mixMinutes(week.mix);
  const rows = [];
  if (week.blockName) rows.push({ key: 'block', content: week.blockName });
  rows.push({ key: 'km', content: `Running, ${week.past ? 'done' : 'planned'} ${week.runKm} km · ${formatClassMinutes(total)}` });
  for (const band of tooltipBands) {
    if (week.mix[band] <= 0) continue;
    rows.push({
      key: band,
      content: (
        <>
          <span className="swatch" style={{ background: intensityColors[band] }} /> {intensityBandLabels[band]} {formatClassMinutes(week.mix[band])} ·{' '}
          {roundHalfUp((week.mix[band] / total) * 100)} %
        </>
      ),
    });
  }
  const shape = classifyDistribution(week.mix);
  const expected = expectedDistribution(week.blockKind);
  if (shape) {
    const calls = expected && expected !== shape ? ` (block calls for ${distributionLabels[expected]})` : '';
    rows.push({ key: 'shape', content: `Shape: ${distributionLabels[shape]}${calls}` });
  }
  if (week.raceName) rows.push({ key: 'race', content: `▲ ${week.raceName}` });
  rows.push({ key: 'source', content: week.past ? 'From heart rate (your zones of the time)' : 'From the planned paces', className: 'muted' });
  return rows;
}
