import { useMemo, useRef, useState } from 'react';
import {
  workoutProfile,
  workoutProfileReadout,
  type ProfileAxis,
  type ProfileBar,
} from '../../../engine/runAnalysis/workoutProfileGeometry';
import type { TimelineStep } from '../../../engine/workouts/workout';
import { MethodLink } from '../../../methods/MethodLink';
import { useElementWidth } from '../../../platform/hooks/useElementWidth';
import { ChartReadout, Swatch } from './chartParts';

export interface WorkoutProfileChartProps {
  segments: readonly TimelineStep[];
  color: string;
  height?: number;
  /** Threshold heart rate in bpm, for the heart-rate guide of the hovered step. */
  lthr?: number | null;
}

const dimmedOpacity = 0.55;
const axisChoices: readonly { axis: ProfileAxis; label: string }[] = [
  { axis: 'time', label: 'Time' },
  { axis: 'distance', label: 'Distance' },
];

/** The planned workout as bars, taller for faster steps, along time or distance. */
export function WorkoutProfileChart({ segments, color, height = 200, lthr }: WorkoutProfileChartProps) {
  const plotRef = useRef<HTMLDivElement>(null);
  const width = useElementWidth(plotRef);
  const [axis, setAxis] = useState<ProfileAxis>('time');
  const [hovered, setHovered] = useState<number | null>(null);
  const profile = useMemo(() => workoutProfile(segments, axis, width, height, color), [segments, axis, width, height, color]);
  if (segments.length === 0) return null;

  const hoveredBar = hovered === null ? null : profile.bars[hovered];
  return (
    <figure className="chart session-chart workout-profile">
      <figcaption>
        <div className="chart-head">
          <div className="chart-title">
            <MethodLink method="workout-profile">Workout profile</MethodLink>
          </div>
          <div className="seg-group" role="group" aria-label="Horizontal axis">
            {axisChoices.map((choice) => (
              <button
                key={choice.axis}
                type="button"
                className={choice.axis === axis ? 'seg active' : 'seg'}
                aria-pressed={choice.axis === axis}
                onClick={() => setAxis(choice.axis)}
              >
                {choice.label}
              </button>
            ))}
          </div>
        </div>
        <div className="chart-subtitle">
          Taller is faster, labels show the key paces · <Swatch color={color} /> quality · <Swatch color="var(--context)" /> easy and
          jog
        </div>
      </figcaption>
      <div className="chart-plot" ref={plotRef}>
        <svg role="img" aria-label="Workout profile" width={width} height={height} viewBox={`0 0 ${width} ${height}`} onPointerLeave={() => setHovered(null)}>
          {profile.ticks.map((tick) => (
            <text key={tick.value} className="tick-label" x={tick.x} y={profile.baseline + 16} textAnchor="middle">
              {tick.text}
            </text>
          ))}
          {profile.bars.map((bar, i) => (
            <ProfileBarShape
              key={bar.index}
              bar={bar}
              baseline={profile.baseline}
              height={height}
              opacity={hovered === null || hovered === i ? 1 : dimmedOpacity}
              onHover={() => setHovered(i)}
            />
          ))}
          <line className="axis" x1={0} x2={width} y1={profile.baseline} y2={profile.baseline} />
          {profile.bars.map((bar) => bar.label && <BarLabel key={bar.index} label={bar.label} />)}
        </svg>
        {hoveredBar && (
          <ChartReadout
            readout={workoutProfileReadout(segments[hovered as number], lthr)}
            anchor={{ left: hoveredBar.x + hoveredBar.width / 2, right: hoveredBar.x + hoveredBar.width / 2 }}
            plotWidth={width}
          />
        )}
      </div>
    </figure>
  );
}

interface ProfileBarShapeProps {
  bar: ProfileBar;
  baseline: number;
  height: number;
  opacity: number;
  onHover: () => void;
}

function ProfileBarShape({ bar, baseline, height, opacity, onHover }: ProfileBarShapeProps) {
  return (
    <g opacity={opacity} onPointerEnter={onHover}>
      <rect x={bar.x} y={0} width={bar.width} height={height} fill="transparent" />
      <rect x={bar.x} y={bar.barTop} width={bar.width} height={Math.max(0, baseline - bar.barTop)} style={{ fill: bar.color }} />
      {bar.bandHeight > 0 && (
        <rect x={bar.x} y={bar.bandTop} width={bar.width} height={bar.bandHeight} opacity={bar.bandOpacity} style={{ fill: bar.color }} />
      )}
    </g>
  );
}

function BarLabel({ label }: { label: NonNullable<ProfileBar['label']> }) {
  return (
    <text className="bar-label" x={label.x} y={label.y} textAnchor={label.anchor}>
      <tspan x={label.x}>{label.lines[0]}</tspan>
      <tspan x={label.x} dy={12} className="bar-label-pace">
        {label.lines[1]}
      </tspan>
    </text>
  );
}
