import { LineChart } from '../../charts/LineChart';
import { Meter } from '../../charts/Meter';
import { formatDate } from '../../engine/dates/dates';
import { formatTime } from '../../engine/dates/durations';
import { roundHalfUp, roundTo } from '../../engine/numbers/rounding';
import { raceTimeForVdot } from '../../engine/paces/paces';
import type { GoalTarget } from '../../engine/season/goalTargets';
import { MethodLink } from '../../methods/MethodLink';
import { calibrationWords } from './shapeTexts';
import type { ShapeResult } from './useShape';
import { countOf, formatOneDecimal, formatWhole } from '../../engine/numbers/shown';

interface ShapeColumnsProps {
  shape: ShapeResult;
  hrMax: number;
  goal: GoalTarget | null;
}

const oneDecimal = (x: number) => roundTo(x, 1).toFixed(1);
const whole = (x: number) => roundHalfUp(x);

function FitnessTrend({ shape, hrMax }: { shape: ShapeResult; hrMax: number }) {
  const { vdot, goal, cal, trend } = shape;
  return (
    <LineChart
      title="Running fitness"
      method="effective-vdot"
      methodValues={{ vdot: roundTo(vdot, 1), factor: roundTo(cal.factor, 3) }}
      height={180}
      includeZero={false}
      format={formatOneDecimal}
      tickFormat={formatWhole}
      insight={`${oneDecimal(vdot)} now${goal ? ` · the goal needs ${oneDecimal(goal.vdot)}` : ''}`}
      subtitle={`VDOT from pace and heart rate of every run (HRmax ${hrMax}), 30-day average · calibration ${calibrationWords(cal)}`}
      dates={trend.map((point) => point.date)}
      series={[{ id: 'vdot', label: 'Running fitness (VDOT)', color: 'var(--series-1)', values: trend.map((point) => roundTo(point.vdot, 1)) }]}
      refLines={goal ? [{ value: goal.vdot, label: `goal ${oneDecimal(goal.vdot)}` }] : undefined}
    />
  );
}

function windowWords(shape: ShapeResult): string {
  const weeks = shape.ms.weeksUsed;
  // The window is held to 8 to 26 weeks, so it can start after or before the block: name its own first day.
  return shape.win.from !== null ? `this block (since ${formatDate(shape.ms.firstDay)}, ${weeks} weeks)` : `the last ${weeks} weeks`;
}

function MarathonShapeMeters({ shape }: { shape: ShapeResult }) {
  const { ms, msX, ms26, vdot } = shape;
  const cross = msX.avgWeeklyCrossKm >= 0.5 ? ` + ${whole(msX.avgWeeklyCrossKm)} km cycling-equivalent (≈ 3:1, commutes 6:1)` : '';
  return (
    <div className="shape-meters">
      <div className="chart-title">
        <MethodLink
          method="marathon-shape"
          values={{ weeklyPct: whole(ms.weeklyPct), longPct: whole(ms.longRunPct), shape: whole(ms.shape), reqWeek: whole(ms.requiredWeeklyKm), reqLong: whole(ms.requiredLongRunKm) }}
        >
          Marathon shape
        </MethodLink>
      </div>
      <div className="chart-insight">
        {whole(ms.shape)} % of what a marathon at VDOT {oneDecimal(vdot)} needs
      </div>
      <div className="chart-subtitle">
        Runalyze: weekly volume counts 2/3, long runs 1/3 · 100 % = ready for the marathon · volume over {windowWords(shape)}
      </div>
      <Meter
        label="Weekly volume"
        pct={ms.weeklyPct}
        extraPct={msX.weeklyPct - ms.weeklyPct}
        extraLabel="with cycling"
        detail={`${whole(ms.avgWeeklyRunKm)} km/week running${cross}; needs ${whole(ms.requiredWeeklyKm)} · 26-week running average ${whole(ms26.avgWeeklyRunKm)} km`}
      />
      <Meter
        label="Long runs"
        pct={ms.longRunPct}
        detail={`${countOf(ms.longRuns.length, 'run')} over 13 km in 10 weeks (recent ones count more); target ${whole(ms.requiredLongRunKm)} km`}
      />
    </div>
  );
}

function PredictionTable({ shape }: { shape: ShapeResult }) {
  return (
    <table className="data predictions">
      <thead>
        <tr>
          <th>
            <span className="sr-only">Distance</span>
          </th>
          <th>
            <MethodLink method="vdot">Speed (VDOT)</MethodLink>
          </th>
          <th>
            <MethodLink method="shape-adjusted">With endurance</MethodLink>
          </th>
        </tr>
      </thead>
      <tbody>
        {shape.preds.map((prediction) => (
          <tr key={prediction.label}>
            <td>{prediction.label}</td>
            <td className="num">{formatTime(prediction.vdotS)}</td>
            <td className="num">{formatTime(prediction.adjustedS)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function ShapeColumns({ shape, hrMax, goal }: ShapeColumnsProps) {
  const needs = shape.goal;
  return (
    <div className="two-columns">
      <FitnessTrend shape={shape} hrMax={hrMax} />
      <div className="shape-side">
        <MarathonShapeMeters shape={shape} />
        <PredictionTable shape={shape} />
        {goal && needs && (
          <p className="muted small">
            <MethodLink
              method="goal-needs"
              values={{ goal: formatTime(goal.targetTimeS), vdot: roundTo(needs.vdot, 1), km: whole(needs.weeklyKm), long: whole(needs.longRunKm) }}
            >
              Goal level
            </MethodLink>
            : VDOT {oneDecimal(needs.vdot)} ({formatTime(raceTimeForVdot(needs.vdot, 5000))} 5K), {whole(needs.weeklyKm)} km/week, long runs ~{whole(needs.longRunKm)} km.
          </p>
        )}
      </div>
    </div>
  );
}
