import { GarminCredit } from '../../charts/GarminCredit';
import { Tile } from '../../charts/Tile';
import { formatTime } from '../../engine/dates/durations';
import { roundHalfUp, roundTo } from '../../engine/numbers/rounding';
import { shapeAdjustedVdot, tandaFittedRange } from '../../engine/shape/predictions';
import { MethodLink } from '../../methods/MethodLink';
import { RacePaceBar } from './RacePaceBar';
import { ShapeColumns } from './ShapeColumns';
import {
  cautiousTime,
  creditsCycling,
  formatPaceMinSec,
  formatTimeNoSeconds,
  type GoalDelta,
  goalDelta,
  goalGapWords,
  marathonEstimates,
  tandaFormulaValues,
} from './shapeTexts';
import { type ShapeInput, useShape } from './useShape';
import { formatDecimals } from '../../engine/numbers/shown';
import { rangeText } from './glance';

const fittedRange = `${formatTimeNoSeconds(tandaFittedRange[0])}–${formatTimeNoSeconds(tandaFittedRange[1])}`;

/** " · " and the goal delta; nothing without a goal. */
function Delta({ delta }: { delta: GoalDelta | null }) {
  if (!delta) return null;
  return (
    <>
      {' · '}
      <span className={delta.good ? 'delta-up' : 'delta-down'}>{delta.text}</span>
    </>
  );
}

export function ShapeCard(props: ShapeInput) {
  const shape = useShape(props);
  const { goal } = props;
  if (!shape) {
    return (
      <section className="card shape-card">
        <div className="chart-title">Shape</div>
        <p className="muted">No runs with heart rate in the last 30 days.</p>
      </section>
    );
  }
  const { speedS, enduranceS, volumeS, range } = marathonEstimates(shape);
  const goalS = goal?.targetTimeS ?? null;
  const { tanda, tandaX, vdot } = shape;
  const adjusted = shapeAdjustedVdot(vdot, shape.ms.shape, 42_195);
  const creditedEnduranceS = shape.predsX[shape.predsX.length - 1].adjustedS;
  const extraKm = tanda && tandaX ? tandaX.weeklyKm - tanda.weeklyKm : 0;
  const fromGarmin = props.activities.some((activity) => activity.source === 'garmin');
  return (
    <section className="card shape-card">
      <div className="chart-title">Marathon estimate from your training</div>
      <div className="chart-insight">
        <MethodLink method="marathon-estimate">
          {rangeText(formatTimeNoSeconds(range.lo), formatTimeNoSeconds(range.hi))}
        </MethodLink>
        , most likely about <b>{formatTimeNoSeconds(range.mid)}</b>
        {goal && (
          <>
            {' '}
            · goal {formatTimeNoSeconds(goal.targetTimeS)} for “{goal.label}”: {goalGapWords(range.mid, goal.targetTimeS)}
          </>
        )}
      </div>
      <div className="chart-subtitle">
        The range spans three ways of reading the same training; a wide range means speed and endurance disagree, and the gap shows the limiter
        (heuristics, not lab tests)
      </div>
      <RacePaceBar head={range.mid} ceiling={speedS} cautious={cautiousTime(shape, enduranceS)} goalS={goalS} />
      <details className="shape-models">
        <summary>How the estimate is built: three models</summary>
        {tanda && tandaX && Math.abs(tandaX.marathonS - tanda.marathonS) >= 30 && (
          <p className="muted small">Volume and pace with cycling credit: {formatTime(tandaX.marathonS)}.</p>
        )}
        {tanda?.outsideFittedRange && (
          <p className="small">Volume and pace: outside the range Tanda's model was fitted on ({fittedRange}), read with caution.</p>
        )}
        <div className="tiles">
          <Tile
            label="From volume and pace"
            method="tanda"
            methodValues={tanda ? tandaFormulaValues(tanda) : undefined}
            value={volumeS === null ? '–' : formatTime(volumeS)}
            note={
              tanda ? (
                <>
                  {roundHalfUp(tanda.weeklyKm)} km/week at {formatPaceMinSec(tanda.paceSPerKm)}/km, last 8 weeks<Delta delta={goalDelta(tanda.marathonS, goalS)} />
                  {tandaX && extraKm >= 1 && (
                    <div>
                      with cycling credit (+{roundHalfUp(extraKm)} km/week): {formatTime(tandaX.marathonS)}
                    </div>
                  )}
                  {tanda.outsideFittedRange && <div>Outside the model's fitted range (2:47–3:36 marathons): less reliable</div>}
                </>
              ) : (
                'not enough running in 8 weeks'
              )
            }
          />
          <Tile
            label="From your speed"
            method="vdot"
            methodValues={{ vdot: roundTo(vdot, 1) }}
            value={formatTime(speedS)}
            note={
              <>
                running fitness {formatDecimals(vdot, 1)} (VDOT), last 30 days<Delta delta={goalDelta(speedS, goalS)} />
              </>
            }
          />
          <Tile
            label="From your endurance"
            method="shape-adjusted"
            methodValues={{ vdot: roundTo(vdot, 1), adj: roundTo(adjusted / vdot, 3), used: roundTo(adjusted, 1), time: formatTime(enduranceS) }}
            value={formatTime(enduranceS)}
            note={
              <>
                speed adjusted for marathon readiness {roundHalfUp(shape.ms.shape)} %<Delta delta={goalDelta(enduranceS, goalS)} />
                {creditsCycling(shape) && <div>with cycling credit: {formatTime(creditedEnduranceS)}</div>}
              </>
            }
          />
        </div>
      </details>
      <ShapeColumns shape={shape} hrMax={props.hrMax} goal={goal} />
      {fromGarmin && <GarminCredit what="Activity data" />}
    </section>
  );
}
