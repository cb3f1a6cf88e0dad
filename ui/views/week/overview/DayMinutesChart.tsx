import { useRef, useState } from 'react';
import { ChartTooltip } from '../../../charts/ChartFigure';
import { qualityClassColors, qualityClassLabels } from '../../../engine/intensityClasses/classTables';
import type { WeekFocus } from '../../../engine/intensityClasses/weekFocus';
import type { MinuteClass } from '../../../engine/model/intensity';
import { useMeasuredWidth } from '../../../platform/hooks/useElementWidth';
import { weekdayShortNames } from '../../shared/dayTexts';
import { type DayBar, dayMinutesChartLabel, dayMinutesFrame, dayMinutesLayout, dayShownMinutes, mainSessionOf, shownSessionMinutes } from './overviewGeometry';
import { formatClassMinutes } from './weekPlace';

const legendClasses: readonly MinuteClass[] = ['speed', 'threshold', 'marathon', 'endurance', 'race'];

/** The week's running minutes day by day, stacked by what they train, with a race drawn as a box. */
export function DayMinutesChart({ focus, onSelect }: { focus: WeekFocus; onSelect: (sessionId: string) => void }) {
  const ref = useRef<HTMLDivElement>(null);
  // Drawn once, at its own width: not at a starting width first and again once measured.
  const measured = useMeasuredWidth(ref, 420);
  const width = measured ?? 420;
  const [hover, setHover] = useState<number | null>(null);
  const { bars, bottom } = dayMinutesLayout(focus, width);
  const hovered = hover === null ? null : bars[hover];
  return (
    <div ref={ref} data-measured="day-minutes" className="chart-plot overview-chart" onMouseLeave={() => setHover(null)}>
      {measured !== null && (
        <svg width={width} height={dayMinutesFrame.height} role="img" aria-label={dayMinutesChartLabel(focus)}>
          {bars.map((bar, i) => {
            const main = mainSessionOf(bar.day.sessions);
            return (
              <g key={i} onMouseEnter={() => setHover(i)} onClick={() => main && onSelect(main.id)} style={{ cursor: main ? 'pointer' : 'default' }}>
                <rect x={bar.columnLeft} y={0} width={bar.columnWidth} height={dayMinutesFrame.height} fill="transparent" />
                {bar.segments.map((segment) => (
                  <rect key={segment.key} x={bar.x} y={segment.y} width={bar.width} height={segment.height} fill={qualityClassColors[segment.key]} />
                ))}
                <DayTop bar={bar} />
                <text x={bar.columnLeft + bar.columnWidth / 2} y={dayMinutesFrame.height - 6} textAnchor="middle" className="tick-label">
                  {weekdayShortNames[i]}
                </text>
              </g>
            );
          })}
          <line x1={dayMinutesFrame.left} x2={width - dayMinutesFrame.right} y1={bottom} y2={bottom} stroke="var(--axis)" />
        </svg>
      )}
      {hovered && (
        <ChartTooltip
          anchor={{ left: hovered.columnLeft, right: hovered.columnLeft + hovered.columnWidth }}
          gap={0}
          plotWidth={width}
          top={0}
          title={`${weekdayShortNames[bars.indexOf(hovered)]} · ${dayTotalText(hovered)}`}
          rows={dayTooltipRows(hovered)}
        />
      )}
      <div className="chart-legend small">
        {legendClasses
          .filter((minuteClass) => focus.total[minuteClass] > 0)
          .map((minuteClass) => (
            <span key={minuteClass}>
              <span className="swatch" style={{ background: qualityClassColors[minuteClass] }} /> {qualityClassLabels[minuteClass]}
            </span>
          ))}
      </div>
    </div>
  );
}

function DayTop({ bar }: { bar: DayBar }) {
  const centre = bar.x + bar.width / 2;
  if (bar.race) {
    return (
      <>
        <rect
          x={bar.race.x}
          y={bar.race.y}
          width={bar.race.width}
          height={bar.race.height}
          fill="none"
          stroke="var(--text-primary)"
          strokeWidth={1.5}
          strokeDasharray={bar.race.dashed ? '4 3' : undefined}
        />
        <text x={centre} y={bar.race.y + 11} textAnchor="middle" className="bar-value" fontWeight={700}>
          Race
        </text>
        <text x={centre} y={bar.race.y + 22} textAnchor="middle" className="bar-value">
          {formatClassMinutes(dayShownMinutes(bar.day).race)}
        </text>
      </>
    );
  }
  if (bar.segments.length === 0) return null;
  return (
    <text x={centre} y={bar.top - 4} textAnchor="middle" className="bar-value">
      {formatClassMinutes(dayShownMinutes(bar.day).training)}
    </text>
  );
}

function dayTotalText(bar: DayBar): string {
  const { training, race } = dayShownMinutes(bar.day);
  return formatClassMinutes(training + race);
}

function dayTooltipRows(bar: DayBar) {
  const { sessions } = bar.day;
  if (sessions.length === 0) return [{ key: 'rest', content: 'Rest' }];
  return [
    ...sessions.map((session) => ({
      key: session.id,
      content: `${session.type === 'commute' ? 'Commute' : session.title} ${formatClassMinutes(shownSessionMinutes(session))}`,
    })),
    { key: 'open', content: 'Click to open the main session', className: 'muted' },
  ];
}
